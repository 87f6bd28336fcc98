// The dome plan behind the marks, drawn first in every frame.
#pragma once

#include <SFML/Graphics.hpp>

class BackgroundPicture {
public:
    // Loads the picture; false when it does not load. A GL context must be current (the window's).
    bool load(const char* file, sf::Vector2u windowSize);
    // The same for a picture painted at start (a speaker layout's plan).
    bool load(const sf::Image& image, sf::Vector2u windowSize);

    // Fills the scene's area of the window with the picture: a plain copy where it covers the
    // scene opaquely, else blended over black. Margins around the area get the picture's edge
    // colour.
    void draw(sf::RenderTarget& target) const;

    // The part of the window the scene is drawn in, in window pixels. A picture that covers the
    // scene opaquely is scaled to it here, once, so that each frame is still a plain copy at the
    // window's own pixels (scaled by the renderer, a full-screen frame cost several times more).
    void fit(sf::IntRect area);

private:
    bool uploadInFramebufferOrder(const sf::Image& image);
    bool upload(const sf::Image& image);

    sf::Image fImage; // as loaded, at the scene's size
    sf::Texture fTexture;
    sf::Sprite fSprite;
    sf::IntRect fArea;
    bool fCoversWindow = false;
    sf::Color fEdge = sf::Color::Black; // the mean colour of the picture's outermost pixels
    // A texture in the byte order of usual framebuffers, drawn through a shader that only samples
    // it, with blending off: a software renderer (llvmpipe, which virtual displays use) then
    // copies it row by row instead of shading each pixel, for a third of a frame's cost and the
    // same pixels. Without shaders it is drawn as a plain sprite.
    sf::Shader fCopyShader;
    bool fCopyShaderLoaded = false;
};
