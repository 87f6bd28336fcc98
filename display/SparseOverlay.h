// A window-sized picture that is mostly transparent (the speakers' numbers), drawn as only the
// tiles that hold something: a software renderer blends every pixel a sprite covers, and the
// whole window's worth each frame costs as much as the background's copy.
#pragma once

#include <SFML/Graphics.hpp>

class SparseOverlay {
public:
    // Loads the picture when its file is there; false otherwise (no overlay, no message).
    bool loadIfPresent(const char* file);
    // The same for a picture painted at start (a speaker layout's numbers).
    bool load(const sf::Image& image);
    bool loaded() const { return fLoaded; }

    void setSmooth(bool smooth) { fTexture.setSmooth(smooth); }
    // At (0, 0), as a sprite of the whole picture would be drawn.
    void draw(sf::RenderTarget& target) const;

private:
    sf::Texture fTexture;
    sf::VertexArray fTiles{sf::Triangles};
    bool fLoaded = false;
};
