// A window-sized picture that is mostly transparent (the speakers' numbers), drawn as only the
// tiles that hold something: a software renderer blends every pixel a sprite covers, and the
// whole window's worth each frame costs as much as the background's copy.
#pragma once

#include <SFML/Graphics.hpp>

#include <vector>

class SparseOverlay {
public:
    // Loads the picture when its file is there; false otherwise (no overlay, no message).
    bool loadIfPresent(const char* file);
    // The same for a picture painted at start (a speaker layout's numbers).
    void load(sf::Image image);
    bool loaded() const { return fLoaded; }

    const sf::Image& picture() const { return fPicture; }
    // The tiles that hold something, in the picture's pixels, which are the scene's: the picture
    // is drawn at (0, 0).
    const std::vector<sf::IntRect>& tiles() const { return fTiles; }

private:
    sf::Image fPicture;
    std::vector<sf::IntRect> fTiles;
    bool fLoaded = false;
};
