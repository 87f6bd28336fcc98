// Any text as a number: a read advances past digits only, a failed one stops after the blanks.
#include "json/ReadingPrimitives.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const char* p = text.c_str();
    const char* afterBlanks = p;
    skipBlank(afterBlanks);
    double value = 12345.0;
    if (parseDouble(p, value)) {
        if (p <= afterBlanks || p > text.c_str() + text.size()) {
            __builtin_trap();
        }
    } else if (p != afterBlanks || value != 12345.0) {
        __builtin_trap();
    }
    return 0;
}
