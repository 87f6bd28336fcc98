#include "json/ReadingPrimitives.h"

#include "json/CLocale.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

// The "C" locale's white space, tested on the byte itself so that no locale and no sign extension
// of bytes 0x80-0xFF can change the answer.
bool isBlank(char c) {
    // The range from tab to carriage return is bytes 9 to 13, so it also takes in newline,
    // vertical tab and form feed.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// The code unit of "\uXXXX" at p, or -1 when p does not start with one.
long unicodeEscape(const char* p) {
    if (p[0] != '\\' || p[1] != 'u') {
        return -1;
    }
    long unit = 0;
    for (int i = 2; i < 6; ++i) {
        // A NUL is not a hex digit, so a sequence cut short by the end of the text stops here
        // before anything beyond it is read.
        const int digit = hexValue(p[i]);
        if (digit < 0) {
            return -1;
        }
        unit = unit * 16 + digit;
    }
    return unit;
}

// The code must not be a surrogate or exceed 0x10FFFF; decodeEscape sees to both. For example,
// 0xE9 becomes C3 A9: 0xE9 >> 6 is 3, giving 0xC0 | 3, and the low six bits 0x29 give 0x80 | 0x29.
void appendUTF8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Decodes the escape whose backslash is at p into out and returns the position after it, or returns
// p unchanged when no escape starts there (the caller then keeps the backslash as it is).
const char* decodeEscape(const char* p, std::string& out) {
    switch (p[1]) {
    case '"':
    case '\\':
    case '/':
        out += p[1];
        return p + 2;
    case 'b':
        out += '\b';
        return p + 2;
    case 'f':
        out += '\f';
        return p + 2;
    case 'n':
        out += '\n';
        return p + 2;
    case 'r':
        out += '\r';
        return p + 2;
    case 't':
        out += '\t';
        return p + 2;
    case 'u':
        break;
    default:
        return p;
    }
    const long unit = unicodeEscape(p);
    if (unit < 0) {
        return p;
    }
    constexpr std::uint32_t kReplacement = 0xFFFD;
    if (unit >= 0xD800 && unit <= 0xDBFF) {
        const long low = unicodeEscape(p + 6);
        if (low >= 0xDC00 && low <= 0xDFFF) {
            appendUTF8(out, 0x10000 + ((static_cast<std::uint32_t>(unit) - 0xD800) << 10) +
                                (static_cast<std::uint32_t>(low) - 0xDC00));
            return p + 12;
        }
        appendUTF8(out, kReplacement);
    } else if ((unit >= 0xDC00 && unit <= 0xDFFF) || unit == 0) {
        // A NUL would silently cut the label wherever it is handed on as a C string: the
        // replacement character keeps the label whole and shows where the NUL was.
        appendUTF8(out, kReplacement);
    } else {
        appendUTF8(out, static_cast<std::uint32_t>(unit));
    }
    return p + 6;
}

// The closing quote of a string whose contents start at p, or null when the text ends first. With
// escapes, a backslash hides the character after it; every escape that decodes is at least that
// long and never contains a quote, so this finds the same end as the decoding does.
const char* closingQuote(const char* p, char quote, bool escapes, bool& sawBackslash) {
    for (;; ++p) {
        const char c = *p;
        if (c == quote) {
            return p;
        }
        if (c == '\0') {
            return nullptr;
        }
        if (c == '\\' && escapes) {
            sawBackslash = true;
            // Stepping over the hidden character here would jump past the terminator and read
            // beyond the text.
            if (p[1] == '\0') {
                return nullptr;
            }
            ++p;
        }
    }
}

// Copies the runs between backslashes whole and decodes only at the backslashes. The output must
// not be the string that begin and end point into, since it is cleared first.
void decodeEscapes(const char* begin, const char* end, std::string& text) {
    text.clear();
    const char* p = begin;
    while (p < end) {
        const char* backslash =
            static_cast<const char*>(std::memchr(p, '\\', static_cast<std::size_t>(end - p)));
        if (backslash == nullptr) {
            text.append(p, end);
            return;
        }
        text.append(p, backslash);
        const char* next = decodeEscape(backslash, text);
        // Nothing was decoded, so the backslash is kept and the position moves by one; without
        // that step the loop would never end. "\q" therefore stays "\q".
        if (next == backslash) {
            text += '\\';
            next = backslash + 1;
        }
        p = next;
    }
}

// Accumulates in a double, so a long run of digits loses precision instead of overflowing an
// integer. With a scale that starts at 1, "25" leaves number 25 and scale 100.
bool parseDigits(const char*& p, double& number, double* scale) {
    bool any = false;
    while (isDigit(*p)) {
        number = number * 10 + (*p - '0');
        if (scale != nullptr) {
            *scale *= 10;
        }
        ++p;
        any = true;
    }
    return any;
}

} // namespace

void skipBlank(const char*& p) {
    while (isBlank(*p)) {
        ++p;
    }
}

bool tryChar(const char*& p, char c) {
    skipBlank(p);
    if (*p == c) {
        ++p;
        return true;
    }
    return false;
}

// The same test as tryChar; the readers below use this one where the character is required and
// tryChar where it may be missing.
bool parseChar(const char*& p, char c) {
    return tryChar(p, c);
}

bool parseWord(const char*& p, const char* word) {
    skipBlank(p);
    const std::size_t length = std::strlen(word);
    // strncmp stops at the text's NUL, so a text shorter than the word simply does not match.
    if (std::strncmp(p, word, length) != 0) {
        return false;
    }
    p += length;
    return true;
}

bool parseString(const char*& p, char quote, std::string& text) {
    skipBlank(p);
    if (*p != quote) {
        return false;
    }
    const char* begin = p + 1;
    const bool escapes = quote == '"';
    bool sawBackslash = false;
    const char* end = closingQuote(begin, quote, escapes, sawBackslash);
    if (end == nullptr) {
        // Neither text nor p has been changed beyond the blanks, because the closing quote is
        // looked for before anything is stored.
        return false;
    }
    if (sawBackslash) {
        decodeEscapes(begin, end, text);
    } else {
        text.assign(begin, end);
    }
    p = end + 1;
    return true;
}

bool parseSQString(const char*& p, std::string& text) {
    return parseString(p, '\'', text);
}

bool parseDQString(const char*& p, std::string& text) {
    return parseString(p, '"', text);
}

bool parseDouble(const char*& p, double& value) {
    skipBlank(p);
    const char* start = p;
    // At most one sign; blanks may precede it, but not come between it and the digits.
    const double sign = !tryChar(p, '+') && tryChar(p, '-') ? -1.0 : 1.0;
    double integer = 0.0;
    const bool integerDigits = parseDigits(p, integer, nullptr);
    double fraction = 0.0;
    double scale = 1.0;
    bool fractionDigits = false;
    // Digits on one side of the point are enough, so "5." and ".5" are both numbers while "."
    // alone is refused below.
    if (tryChar(p, '.')) {
        fractionDigits = parseDigits(p, fraction, &scale);
    }
    if (!integerDigits && !fractionDigits) {
        p = start;
        return false;
    }
    // For "-3.25" the parts are integer 3, fraction 25, scale 100 and sign -1, which gives (0.25 +
    // 3) * -1 = -3.25.
    value = (fraction / scale + integer) * sign;
    return true;
}

bool parseMenuItem(const char*& p, std::string& name, double& value) {
    const char* start = p;
    // The name is already replaced when the colon or the number turns out to be missing, which is
    // why parseMenuList reads into a local one.
    if (parseSQString(p, name) && parseChar(p, ':') && parseDouble(p, value)) {
        return true;
    }
    p = start;
    return false;
}

bool parseMenuItem2(const char*& p, std::string& name) {
    const char* start = p;
    if (parseSQString(p, name)) {
        return true;
    }
    p = start;
    return false;
}

bool parseMenuList(const char*& p, std::vector<std::string>& names, std::vector<double>& values) {
    const char* start = p;
    std::vector<std::string> readNames;
    std::vector<double> readValues;
    bool items = parseChar(p, '{');
    while (items) {
        std::string name;
        double value = 0.0;
        items = parseMenuItem(p, name, value);
        if (items) {
            readNames.push_back(std::move(name));
            readValues.push_back(value);
        }
        // After a ';' another item must follow: in "{'a':1;}" the next read fails, items becomes
        // false and the whole list is refused.
        if (!items || !tryChar(p, ';')) {
            break;
        }
    }
    if (items && parseChar(p, '}')) {
        // Both lists are handed over together and only after the '}', so names and values have
        // equal lengths.
        names = std::move(readNames);
        values = std::move(readValues);
        return true;
    }
    p = start;
    return false;
}

bool parseMenuList2(const char*& p, std::vector<std::string>& names, bool report) {
    const char* start = p;
    std::vector<std::string> readNames;
    bool items = parseChar(p, '{');
    while (items) {
        std::string name;
        items = parseMenuItem2(p, name);
        if (items) {
            readNames.push_back(std::move(name));
        }
        if (!items || !tryChar(p, ';')) {
            break;
        }
    }
    if (items && parseChar(p, '}')) {
        names = std::move(readNames);
        return true;
    }
    // Going back first means the message below shows the text from the start of the list, up to
    // the end of the whole text.
    p = start;
    if (report) {
        std::cerr << "parseMenuList2 : (" << start << ") is not a valid list !\n";
    }
    return false;
}

bool parseList(const char*& p, std::vector<std::string>& list) {
    const char* start = p;
    if (!parseChar(p, '[')) {
        p = start;
        return false;
    }
    // The body runs before the comma test, so "[]" is refused, as is a comma with no string after
    // it.
    do {
        std::string text;
        if (!parseDQString(p, text)) {
            p = start;
            return false;
        }
        list.push_back(std::move(text));
    } while (tryChar(p, ','));
    return parseChar(p, ']');
}

bool parseError(const char*& p, const char* message) {
    std::cerr << "Parse error : " << message << " here : " << p << '\n';
    return true;
}

float STR2REAL(const std::string& text) {
    // Unlike parseDouble, strtod_l also accepts an exponent, so "1e-3" gives 0.001.
    return static_cast<float>(strtod_l(text.c_str(), nullptr, classicLocale()));
}

std::string pathToContent(const std::string& path) {
    // Opened without blocking and checked before reading: opening a FIFO would wait for a writer
    // for ever, and a directory or a device gives no size worth allocating.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        return {};
    }
    struct stat info {};
    if (fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(descriptor);
        return {};
    }
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(fdopen(descriptor, "rb"), &std::fclose);
    if (!file) {
        ::close(descriptor);
        return {};
    }
    if (std::fseek(file.get(), 0, SEEK_END) != 0) {
        return {};
    }
    const long size = std::ftell(file.get());
    if (size < 0 || std::fseek(file.get(), 0, SEEK_SET) != 0) {
        return {};
    }
    std::string content(static_cast<std::size_t>(size), '\0');
    if (std::fread(content.data(), 1, content.size(), file.get()) != content.size()) {
        return {};
    }
    content.resize(std::strlen(content.c_str()));
    return content;
}
