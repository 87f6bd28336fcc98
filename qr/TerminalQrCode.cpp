#include "qr/TerminalQrCode.h"

namespace {

// Bright white on black: light modules are the drawn part of a cell.
constexpr const char* kColours = "\x1b[97;40m";
constexpr const char* kReset = "\x1b[0m";

const char* cell(bool lightTop, bool lightBottom) {
    if (lightTop && lightBottom) {
        return "\u2588";
    }
    if (lightTop) {
        return "\u2580";
    }
    return lightBottom ? "\u2584" : " ";
}

} // namespace

std::string terminalQrCode(const QrCode& code) {
    const int first = -QrCode::kQuietZone;
    const int end = code.size() + QrCode::kQuietZone;
    std::string text;
    for (int y = first; y < end; y += 2) {
        text += kColours;
        for (int x = first; x < end; ++x) {
            // A row below the quiet zone's end (an odd count of rows) is light, as the zone is.
            text += cell(!code.dark(x, y), y + 1 >= end || !code.dark(x, y + 1));
        }
        text += kReset;
        text += '\n';
    }
    return text;
}
