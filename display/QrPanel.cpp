/*
 * The constructor does the work once: it encodes the address, paints one texel per module, uploads
 * the picture and sets the sprite's scale and place. Each early return leaves fAvailable false,
 * and draw then does nothing.
 */
#include "display/QrPanel.h"

#include "dome/MeterLayout.h"
#include "qr/QrCode.h"

#include <algorithm>
#include <cmath>

namespace {

// Of the scene's shorter side: room for the caption beneath.
constexpr float kShare = 0.85f;

} // namespace

QrPanel::QrPanel(const std::string& address) {
    const auto code = address.empty() ? std::nullopt : QrCode::encode(address);
    if (!code) {
        return;
    }
    const int side = code->size() + 2 * QrCode::kQuietZone;
    sf::Image modules;
    modules.create(static_cast<unsigned>(side), static_cast<unsigned>(side), sf::Color::White);
    for (int y = 0; y < code->size(); ++y) {
        for (int x = 0; x < code->size(); ++x) {
            if (code->dark(x, y)) {
                // Shifting by the quiet zone leaves a white margin on all four sides.
                modules.setPixel(static_cast<unsigned>(x + QrCode::kQuietZone),
                                 static_cast<unsigned>(y + QrCode::kQuietZone), sf::Color::Black);
            }
        }
    }
    if (!fTexture.loadFromImage(modules)) {
        return;
    }
    fTexture.setSmooth(false); // a module is a square, never a blur
    fSprite.setTexture(fTexture, true);
    // Rounded down to whole pixels per module, but at least 1. With a shorter side of 451 and 33
    // modules, 383.35 / 33 = 11.6 becomes 11, so the code is 363 pixels wide.
    const float scale =
        std::max(1.0f, std::floor(kShare * static_cast<float>(std::min(kWindowWidth, kWindowHeight)) /
                                  static_cast<float>(side)));
    fSprite.setScale(scale, scale);
    const float drawn = scale * static_cast<float>(side);
    fSprite.setPosition(std::round((static_cast<float>(kWindowWidth) - drawn) / 2.0f),
                        std::round((static_cast<float>(kWindowHeight) - drawn) / 2.0f) - 10.0f);
    fAvailable = true;
}

void QrPanel::draw(sf::RenderTarget& target) const {
    if (fAvailable) {
        target.draw(fSprite);
    }
}
