/*
 * Predicts the colour of a single pixel at a meter's point by repeating the display's blending on
 * the pictures themselves, then compares a screenshot with it. The constructor loads the pictures,
 * and the prediction reads them without checking bounds, so loaded() must be true before a test
 * asks for a colour.
 */
#include "MarkPixels.h"

#include "dome/LevelBands.h"
#include "dome/MeterLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace {

// The channel is a zero-based, unchecked index into the layout.
sf::Vector2u pointOf(int channel) {
    const MeterPosition& p = kMeterLayout[static_cast<std::size_t>(channel)];
    return {static_cast<unsigned>(p.x), static_cast<unsigned>(p.y)};
}

// `top` blended over `under`, as the display draws its pictures.
sf::Color over(sf::Color top, sf::Color under) {
    // Weighted by top's alpha and rounded: 200 over 100 at alpha 128 gives 38300 / 255, so 150.
    // The result is opaque, and under's alpha plays no part.
    auto blend = [&](sf::Uint8 t, sf::Uint8 u) {
        return static_cast<sf::Uint8>(std::lround((t * top.a + u * (255 - top.a)) / 255.0));
    };
    return {blend(top.r, under.r), blend(top.g, under.g), blend(top.b, under.b)};
}

} // namespace

MarkPixels::MarkPixels(const std::string& imagesDir) {
    const std::filesystem::path folder = imagesDir;
    fLoaded = fBackground.loadFromFile((folder / "volume.png").string());
    for (std::size_t b = 0; b < fMarks.size(); ++b) {
        // Only the file name is kept, so the picture comes from imagesDir whatever folder the
        // table gives.
        const auto file = std::filesystem::path(kBandPictures[b].file).filename();
        // The load stands first in the condition, so the remaining pictures are still read after a
        // failure, while fLoaded stays false.
        fLoaded = fMarks[b].loadFromFile((folder / file).string()) && fLoaded;
    }
    fLoaded = fLabels.loadFromFile((folder / "labels.png").string()) && fLoaded;
}

sf::Color MarkPixels::markOverBackground(int band, int channel) const {
    // Bands count from 1, the arrays from 0. The offset gives the mark's own pixel that lies on
    // the meter's point.
    const auto d = static_cast<unsigned>(kBandPictures[static_cast<std::size_t>(band - 1)].offset);
    const sf::Color m = fMarks[static_cast<std::size_t>(band - 1)].getPixel(d, d);
    const sf::Vector2u point = pointOf(channel);
    const sf::Color marked = over(m, fBackground.getPixel(point.x, point.y));
    return over(fLabels.getPixel(point.x, point.y), marked);
}

bool MarkPixels::shows(const sf::Image& shot, int band, int channel, int tolerance) const {
    const sf::Vector2u point = pointOf(channel);
    // sf::Image does not check its bounds, and a failed capture is empty.
    if (point.x >= shot.getSize().x || point.y >= shot.getSize().y) {
        return false;
    }
    return static_cast<bool>(
        pixelNear(shot.getPixel(point.x, point.y), markOverBackground(band, channel), tolerance));
}

::testing::AssertionResult pixelNear(sf::Color actual, sf::Color expected, int tolerance) {
    // The largest difference decides, so one component out of tolerance fails the pixel; alpha is
    // not compared.
    const int worst = std::max(
        {std::abs(actual.r - expected.r), std::abs(actual.g - expected.g), std::abs(actual.b - expected.b)});
    if (worst <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "pixel (" << int(actual.r) << "," << int(actual.g) << "," << int(actual.b) << ") expected ("
           << int(expected.r) << "," << int(expected.g) << "," << int(expected.b) << ")";
}
