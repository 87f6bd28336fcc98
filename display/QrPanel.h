// The web view's address as a QR code, large over the scene, for a phone held up to the window.
#pragma once

#include <SFML/Graphics.hpp>

#include <string>

class QrPanel {
public:
    // Made once the window is, whose GL context the code's texture is uploaded through. An empty
    // address (no web view) or one no code holds leaves nothing to draw.
    explicit QrPanel(const std::string& address);
    QrPanel(const QrPanel&) = delete; // the sprite points at the texture beside it
    QrPanel& operator=(const QrPanel&) = delete;

    bool available() const { return fAvailable; }

    // Centred on the scene, dark modules on a light ground, each module a whole number of scene
    // pixels so that its edges stay sharp.
    void draw(sf::RenderTarget& target) const;

private:
    sf::Texture fTexture;
    sf::Sprite fSprite;
    bool fAvailable = false;
};
