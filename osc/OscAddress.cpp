/*
 * Makes a name fit for one part of an OSC address, walking it one UTF-8 sequence at a time. The
 * length measured at each position decides the step: a well-formed sequence is copied whole,
 * unless it is a single byte from the meaningful set, and everything else gives one underscore per
 * byte. An empty name gives an empty part.
 */
#include "osc/OscAddress.h"

#include <cstdint>

namespace {

constexpr std::string_view kMeaningful = " #*,/?[]{}";

bool continuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// The length of the well-formed UTF-8 sequence at `from`, or 0 when the byte there starts none
// (a stray continuation, a truncated, overlong or surrogate sequence, or one beyond U+10FFFF).
std::size_t sequenceLength(std::string_view text, std::size_t from) {
    const auto lead = static_cast<unsigned char>(text[from]);
    std::size_t length = 0;
    std::uint32_t code = 0;
    if (lead < 0x80) {
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        code = lead & 0x1Fu;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        code = lead & 0x0Fu;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        code = lead & 0x07u;
    } else {
        return 0;
    }
    if (from + length > text.size()) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(text[from + i]);
        if (!continuation(byte)) {
            return 0;
        }
        code = (code << 6) | (byte & 0x3Fu);
    }
    // Indexed by length; a code below its entry had a shorter encoding. C0 AF decodes to 0x2F,
    // below 0x80, so it is refused instead of passing as a slash.
    constexpr std::uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        return 0;
    }
    return length;
}

} // namespace

std::string oscAddressPart(std::string_view name) {
    std::string part;
    part.reserve(name.size());
    for (std::size_t at = 0; at < name.size();) {
        const std::size_t length = sequenceLength(name, at);
        if (length == 0 || (length == 1 && kMeaningful.find(name[at]) != std::string_view::npos)) {
            part += '_';
            // One byte only, so that a valid character after a broken sequence survives: C3 41
            // gives '_' and then 'A'.
            ++at;
            continue;
        }
        part.append(name.substr(at, length));
        at += length;
    }
    return part;
}
