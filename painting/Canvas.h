// A floating-point RGBA picture that shapes are blended into with analytic anti-aliasing.
#pragma once

#include "painting/Colour.h"

#include <SFML/Graphics/Image.hpp>

#include <vector>

class Canvas {
public:
    Canvas(int width, int height, Colour fill);

    int width() const { return fWidth; }
    int height() const { return fHeight; }
    Colour pixel(int x, int y) const { return fPixels[index(x, y)]; }
    void setPixel(int x, int y, Colour c) { fPixels[index(x, y)] = c; }

    // Source-over blending with the colour's alpha scaled by `coverage`; pixels outside are ignored.
    void blend(int x, int y, Colour c, float coverage);

    void fillDisc(float cx, float cy, float radius, Colour c);
    void strokeEllipse(float cx, float cy, float rx, float ry, float lineWidth, Colour c);
    void strokeLine(float x0, float y0, float x1, float y1, float lineWidth, Colour c);
    void fillRoundedRect(float left, float top, float width, float height, float radius, Colour c);

    // Blends `source` over this picture with its top-left corner at (x, y), clipped to this picture.
    void draw(const Canvas& source, int x, int y);

    // Quantises to 8 bits; `dither` spreads the rounding of gentle gradients so they show no bands.
    sf::Image toImage(bool dither) const;

private:
    int index(int x, int y) const { return y * fWidth + x; }

    // Blends `c` wherever the signed distance (negative inside, in pixels) says the shape covers a
    // pixel, within the given bounds.
    template <class SignedDistance>
    void fillShape(float left, float top, float right, float bottom, Colour c, SignedDistance distance);

    int fWidth;
    int fHeight;
    std::vector<Colour> fPixels;
};
