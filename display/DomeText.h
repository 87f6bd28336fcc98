// The text over the dome: the panel of the speaker under the mouse, every speaker's level and the
// over list when asked for, and the keys. Drawn with DejaVu Sans, found through fontconfig.
#pragma once

#include "dome/MeterPlacement.h"
#include "reading/DomeScene.h"

#include <SFML/Graphics.hpp>

#include <string>
#include <utility>

class DomeText {
public:
    static constexpr const char* kFamily = "DejaVu Sans";

    // Text goes beside the speakers where `placement`, which must outlive this, has them.
    explicit DomeText(const MeterPlacement& placement) : fPlacement(placement) {}

    // False when the font is not installed: the window then shows no text.
    bool load();

    // The web view's address, written under its QR code; empty: there is no web view.
    void setWebAddress(std::string address) { fWebAddress = std::move(address); }

    void draw(sf::RenderTarget& target, const DomeScene& scene);

private:
    void drawReadouts(sf::RenderTarget& target, const DomeScene& scene);
    void drawHoverPanel(sf::RenderTarget& target, const DomeScene& scene);
    void drawOverList(sf::RenderTarget& target, const DomeScene& scene);
    void drawHelp(sf::RenderTarget& target);
    void drawQrCaption(sf::RenderTarget& target);
    // Where a panel goes: beside a point (right or left of it), or centred on it.
    enum class Anchor { rightOf, leftOf, centredOn };
    // A plate with lines of text on it, vertically centred on `at`, kept inside the scene.
    void drawPanel(sf::RenderTarget& target, sf::Vector2f at, Anchor anchor, const sf::String& text);

    const MeterPlacement& fPlacement;
    std::string fWebAddress;
    sf::Font fFont;
    bool fLoaded = false;
};
