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

    // The part of the window the scene is drawn in, in window pixels; from now on the renderer
    // scales the picture to it.
    void fit(sf::IntRect area);
    // Scales a picture that covers the scene opaquely to the area of the last fit, once, so that
    // each frame is again a plain copy at the window's own pixels (scaled by the renderer, a
    // full-screen frame costs several times more); whether there was that to do. Apart from fit,
    // as it takes tens of milliseconds: too long for every step of a window being dragged.
    bool sharpen();

private:
    bool uploadInFramebufferOrder(const sf::Image& image);
    bool upload(const sf::Image& image);
    // The sprite over the area, whatever the size of the texture it shows.
    void place();

    sf::Image fImage; // as loaded, at the scene's size
    sf::Texture fTexture;
    sf::Sprite fSprite;
    sf::IntRect fArea;
    bool fCoversWindow = false;
    bool fHoldsOriginal = false; // the texture holds fImage, not a scaled copy
    bool fSharpenPending = false;
    sf::Color fEdge = sf::Color::Black; // the mean colour of the picture's outermost pixels
    // A texture in the byte order of usual framebuffers, drawn through a shader that only samples
    // it, with blending off: a software renderer (llvmpipe, which virtual displays use) then
    // copies it row by row instead of shading each pixel, for a third of a frame's cost and the
    // same pixels. Without shaders it is drawn as a plain sprite.
    sf::Shader fCopyShader;
    bool fCopyShaderLoaded = false;
};
