#include "qr/QrCode.h"

#include <qrencode.h>

#include <memory>

std::optional<QrCode> QrCode::encode(const std::string& text) {
    if (text.empty()) {
        return std::nullopt; // the library refuses it too
    }
    // Level M: a code read off a screen at an angle, with glare, still reads; version 0 lets the
    // library pick the smallest that holds the text.
    std::unique_ptr<QRcode, void (*)(QRcode*)> code(QRcode_encodeString8bit(text.c_str(), 0, QR_ECLEVEL_M),
                                                    QRcode_free);
    if (!code) {
        return std::nullopt;
    }
    const int size = code->width;
    std::vector<bool> modules(static_cast<std::size_t>(size) * static_cast<std::size_t>(size));
    for (std::size_t i = 0; i < modules.size(); ++i) {
        modules[i] = (code->data[i] & 1) != 0; // the lowest bit is the module's colour
    }
    return QrCode(size, std::move(modules));
}

bool QrCode::dark(int x, int y) const {
    if (x < 0 || y < 0 || x >= fSize || y >= fSize) {
        return false;
    }
    return fModules[static_cast<std::size_t>(y) * static_cast<std::size_t>(fSize) +
                    static_cast<std::size_t>(x)];
}
