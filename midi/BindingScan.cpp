/*
 * Matches a word at the start of a metadata value and reads the number after it, leaving number
 * untouched unless both are found.
 */
#include "midi/BindingScan.h"

#include <cctype>
#include <cstdint>

bool scanBinding(const std::string& value, const std::string& word, int& number) {
    // compare cuts its range to the value's length, so a value shorter than the word just differs.
    if (value.compare(0, word.size(), word) != 0) {
        return false;
    }
    std::size_t i = word.size();
    while (i < value.size() && std::isspace(static_cast<unsigned char>(value[i])) != 0) {
        ++i;
    }
    bool negative = false;
    if (i < value.size() && (value[i] == '+' || value[i] == '-')) {
        negative = value[i] == '-';
        ++i;
    }
    if (i == value.size() || std::isdigit(static_cast<unsigned char>(value[i])) == 0) {
        return false;
    }
    // Unsigned arithmetic wraps, which is the modulo 2^32 wanted, however long the number.
    std::uint32_t n = 0;
    for (; i < value.size() && std::isdigit(static_cast<unsigned char>(value[i])) != 0; ++i) {
        n = n * 10u + static_cast<std::uint32_t>(value[i] - '0');
    }
    // For "ctrl -1", n is 1 and 0u - 1 is 4294967295, which becomes -1 as an int.
    number = static_cast<int>(negative ? 0u - n : n);
    return true;
}
