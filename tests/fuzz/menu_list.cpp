// Any text as a list of sound file names: a failed read leaves the names and the position alone.
#include "json/ReadingPrimitives.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const char* start = text.c_str();
    const char* p = start;
    std::vector<std::string> names = {"kept"};
    if (parseMenuList2(p, names, false)) {
        if (names.empty() || p <= start || p > start + text.size()) {
            __builtin_trap();
        }
    } else if (p != start || names != std::vector<std::string>{"kept"}) {
        __builtin_trap();
    }
    return 0;
}
