// Every small picture of the window in one texture, so that all of them drawn in a frame go to
// the renderer in one draw call: a software renderer pays for each call's set-up, and a batch
// that must change texture for every mark pays it some fifty times a frame.
#pragma once

#include <SFML/Graphics.hpp>

#include <cstddef>
#include <vector>

class PictureAtlas {
public:
    // Which picture: returned by add, in the order added.
    using Cell = std::size_t;

    // Takes a picture in; it is in the texture from the next pack on.
    Cell add(sf::Image picture);
    // Lays the pictures out and uploads them (a GL context must be current); false when the
    // texture cannot be made. Each picture is bordered by copies of its own edge pixels, which a
    // picture smoothed while drawn larger or smaller then reaches instead of its neighbour's,
    // exactly as a texture of its own reaches its own edge when clamped.
    bool pack();
    // Whether a picture was added since the last pack.
    bool stale() const { return fPlaces.size() != fPictures.size(); }

    const sf::Texture& texture() const { return fTexture; }
    // Where picture `cell` is in the texture, without its border.
    sf::IntRect area(Cell cell) const { return fPlaces[cell]; }

    void setSmooth(bool smooth) { fTexture.setSmooth(smooth); }

private:
    std::vector<sf::Image> fPictures;
    std::vector<sf::IntRect> fPlaces;
    sf::Texture fTexture;
};
