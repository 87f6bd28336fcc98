// What the display shows at a meter's point when a band's mark is drawn there over the background.
#pragma once

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Image.hpp>

#include <gtest/gtest.h>

#include <array>
#include <string>

class MarkPixels {
public:
    // Loads the background, the seven band pictures and the speakers' numbers drawn over them from
    // the build's picture folder.
    explicit MarkPixels(const std::string& imagesDir);

    bool loaded() const { return fLoaded; }

    // The pixel at channel's point with band's (1..7) mark centred on it, blended over the background,
    // and the numbers' overlay over both.
    sf::Color markOverBackground(int band, int channel) const;

    // Whether a screenshot of the window shows band's mark centred on channel's point (false for
    // a shot too small to hold the point).
    bool shows(const sf::Image& shot, int band, int channel, int tolerance = 3) const;

private:
    sf::Image fBackground;
    std::array<sf::Image, 7> fMarks;
    sf::Image fLabels;
    bool fLoaded = true;
};

// Every colour component of `actual` within `tolerance` of `expected`; says both when not.
::testing::AssertionResult pixelNear(sf::Color actual, sf::Color expected, int tolerance = 3);
