#include "display/PictureAtlas.h"

#include <algorithm>
#include <numeric>

namespace {

// Linear filtering reaches half a texel past a picture's edge; two keep a margin for the
// renderer's rounding of texture coordinates.
constexpr unsigned kBorder = 2;
// Wide enough for a window-sized overlay beside nothing else, and for the marks in a few rows.
constexpr unsigned kMinimumWidth = 1024;

unsigned powerOfTwoAtLeast(unsigned n) {
    unsigned p = 1;
    while (p < n) {
        p *= 2;
    }
    return p;
}

// `picture` into `atlas` with its top-left at `at`, bordered by its edge pixels repeated.
void copyBordered(const sf::Image& picture, sf::Image& atlas, sf::Vector2u at) {
    const sf::Vector2u size = picture.getSize();
    if (size.x == 0 || size.y == 0) {
        return;
    }
    const auto clamped = [](unsigned i, unsigned length) {
        return std::clamp(static_cast<int>(i) - static_cast<int>(kBorder), 0, static_cast<int>(length) - 1);
    };
    for (unsigned y = 0; y < size.y + 2 * kBorder; ++y) {
        for (unsigned x = 0; x < size.x + 2 * kBorder; ++x) {
            const sf::Color pixel = picture.getPixel(static_cast<unsigned>(clamped(x, size.x)),
                                                     static_cast<unsigned>(clamped(y, size.y)));
            atlas.setPixel(at.x + x, at.y + y, pixel);
        }
    }
}

} // namespace

PictureAtlas::Cell PictureAtlas::add(sf::Image picture) {
    fPictures.push_back(std::move(picture));
    return fPictures.size() - 1;
}

bool PictureAtlas::pack() {
    // Rows of pictures, the tallest first, each row as tall as its first picture.
    std::vector<Cell> order(fPictures.size());
    std::iota(order.begin(), order.end(), Cell{0});
    std::stable_sort(order.begin(), order.end(),
                     [this](Cell a, Cell b) { return fPictures[a].getSize().y > fPictures[b].getSize().y; });
    unsigned width = kMinimumWidth;
    for (const sf::Image& picture : fPictures) {
        width = std::max(width, powerOfTwoAtLeast(picture.getSize().x + 2 * kBorder));
    }
    std::vector<sf::IntRect> places(fPictures.size());
    sf::Vector2u at(0, 0);
    unsigned rowHeight = 0;
    for (const Cell cell : order) {
        const sf::Vector2u size = fPictures[cell].getSize();
        const sf::Vector2u bordered(size.x + 2 * kBorder, size.y + 2 * kBorder);
        if (at.x + bordered.x > width) {
            at = {0, at.y + rowHeight};
            rowHeight = 0;
        }
        rowHeight = std::max(rowHeight, bordered.y);
        places[cell] = sf::IntRect(static_cast<int>(at.x + kBorder), static_cast<int>(at.y + kBorder),
                                   static_cast<int>(size.x), static_cast<int>(size.y));
        at.x += bordered.x;
    }
    // Sides of powers of two: texture coordinates, divided by the texture's size, are then exact.
    const unsigned height = powerOfTwoAtLeast(std::max(1u, at.y + rowHeight));
    sf::Image atlas;
    atlas.create(width, height, sf::Color::Transparent);
    for (Cell cell = 0; cell < fPictures.size(); ++cell) {
        copyBordered(fPictures[cell], atlas,
                     {static_cast<unsigned>(places[cell].left) - kBorder,
                      static_cast<unsigned>(places[cell].top) - kBorder});
    }
    if (!fTexture.loadFromImage(atlas)) {
        return false;
    }
    fPlaces = std::move(places);
    return true;
}
