#include "display/SparseOverlay.h"

#include <algorithm>
#include <filesystem>

namespace {

constexpr unsigned kTile = 8;

bool anythingIn(const sf::Image& image, unsigned left, unsigned top, unsigned right, unsigned bottom) {
    for (unsigned y = top; y < bottom; ++y) {
        for (unsigned x = left; x < right; ++x) {
            if (image.getPixel(x, y).a != 0) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

bool SparseOverlay::loadIfPresent(const char* file) {
    // Looked for first: SFML would report a missing file on standard error, and this is no failure.
    std::error_code error;
    sf::Image image;
    if (!std::filesystem::exists(file, error) || !image.loadFromFile(file)) {
        return false;
    }
    load(std::move(image));
    return true;
}

void SparseOverlay::load(sf::Image image) {
    fPicture = std::move(image);
    fTiles.clear();
    const sf::Vector2u size = fPicture.getSize();
    for (unsigned top = 0; top < size.y; top += kTile) {
        for (unsigned left = 0; left < size.x; left += kTile) {
            const unsigned right = std::min(left + kTile, size.x);
            const unsigned bottom = std::min(top + kTile, size.y);
            if (anythingIn(fPicture, left, top, right, bottom)) {
                fTiles.emplace_back(static_cast<int>(left), static_cast<int>(top),
                                    static_cast<int>(right - left), static_cast<int>(bottom - top));
            }
        }
    }
    fLoaded = true;
}
