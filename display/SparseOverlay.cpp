/*
 * load uploads the whole picture but keeps quads only for tiles with a pixel that is not fully
 * transparent, and draw sends those quads in one call. loadIfPresent hands the file's image to
 * load, so both ways in leave the same state.
 */
#include "display/SparseOverlay.h"

#include <algorithm>
#include <filesystem>

namespace {

constexpr unsigned kTile = 8;

// right and bottom are exclusive; the first pixel with any alpha ends the search.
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

void addQuad(sf::VertexArray& tiles, float left, float top, float right, float bottom) {
    const sf::Vector2f corners[] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
    // Two triangles; the texture is drawn at its own pixels, so positions and coordinates agree.
    for (int i : {0, 1, 2, 0, 2, 3}) {
        tiles.append(sf::Vertex(corners[i], corners[i]));
    }
}

} // namespace

bool SparseOverlay::loadIfPresent(const char* file) {
    // Looked for first: SFML would report a missing file on standard error, and this is no failure.
    std::error_code error;
    sf::Image image;
    // With an error_code, exists returns false instead of throwing, and && stops at the first step
    // that fails.
    return std::filesystem::exists(file, error) && image.loadFromFile(file) && load(image);
}

bool SparseOverlay::load(const sf::Image& image) {
    if (!fTexture.loadFromImage(image)) {
        return false;
    }
    const sf::Vector2u size = image.getSize();
    for (unsigned top = 0; top < size.y; top += kTile) {
        for (unsigned left = 0; left < size.x; left += kTile) {
            // Tiles in the last column and row are cut at the picture's edge: at a width of 601,
            // the tile from 600 ends at 601, not 608.
            const unsigned right = std::min(left + kTile, size.x);
            const unsigned bottom = std::min(top + kTile, size.y);
            if (anythingIn(image, left, top, right, bottom)) {
                addQuad(fTiles, static_cast<float>(left), static_cast<float>(top), static_cast<float>(right),
                        static_cast<float>(bottom));
            }
        }
    }
    fLoaded = true;
    return true;
}

void SparseOverlay::draw(sf::RenderTarget& target) const {
    if (fLoaded) {
        target.draw(fTiles, &fTexture);
    }
}
