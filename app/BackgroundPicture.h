// The dome plan behind the marks, drawn first in every frame.
#pragma once

#include <SFML/Graphics.hpp>

class BackgroundPicture {
public:
    // Loads the picture; false when it does not load. A GL context must be current (the window's).
    bool load(const char* file, sf::Vector2u windowSize);
    // The same for a picture painted at start (a speaker layout's plan).
    bool load(const sf::Image& image, sf::Vector2u windowSize);

    // Fills the window with the picture: a plain copy where it covers the window opaquely, else
    // blended over black. Around a view that leaves margins, the picture's edge colour fills them.
    void draw(sf::RenderTarget& target) const;

    // Smoothed when the scene is drawn at another size than its own: at its own size an unfiltered
    // copy is the cheaper one for a software renderer.
    void setSmooth(bool smooth) { fTexture.setSmooth(smooth); }

private:
    bool uploadInFramebufferOrder(const sf::Image& image);

    sf::Texture fTexture;
    sf::Sprite fSprite;
    bool fCoversWindow = false;
    sf::Color fEdge = sf::Color::Black; // the mean colour of the picture's outermost pixels
    // A texture in the byte order of usual framebuffers, drawn through a shader that only samples
    // it, with blending off: a software renderer (llvmpipe, which virtual displays use) then
    // copies it row by row instead of shading each pixel, for a third of a frame's cost and the
    // same pixels. Without shaders it is drawn as a plain sprite.
    sf::Shader fCopyShader;
    bool fCopyShaderLoaded = false;
};
