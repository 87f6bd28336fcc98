// A QR code's modules for a short text (a web address), for pictures of it to be drawn from.
#pragma once

#include <optional>
#include <string>
#include <vector>

class QrCode {
public:
    // Nothing when the text does not fit a QR code (thousands of bytes) or the library fails.
    static std::optional<QrCode> encode(const std::string& text);

    // The modules per side, without the quiet zone around them.
    int size() const { return fSize; }
    // True for a dark module; false outside the code, which is the light quiet zone.
    bool dark(int x, int y) const;

    // Readers want four light modules around the code.
    static constexpr int kQuietZone = 4;

private:
    QrCode(int size, std::vector<bool> modules) : fSize(size), fModules(std::move(modules)) {}
    int fSize;
    std::vector<bool> fModules; // row by row
};
