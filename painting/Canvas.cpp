/*
 * Holds a picture as floating-point straight-alpha pixels and composites shapes onto it. Each
 * shape supplies a signed-distance function and its bounds to fillShape, which turns the distance
 * at every pixel centre into coverage and hands it to blend. Since blend works over what is
 * already there, the order of drawing calls decides what ends up on top. Rounding to 8 bits waits
 * until toImage, so stacked translucent layers add no rounding steps of their own.
 */
#include "painting/Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

Canvas::Canvas(int width, int height, Colour fill)
    : fWidth(width), fHeight(height), fPixels(static_cast<std::size_t>(width) * height, fill) {}

void Canvas::blend(int x, int y, Colour c, float coverage) {
    if (x < 0 || y < 0 || x >= fWidth || y >= fHeight || coverage <= 0.0f) {
        return;
    }
    Colour& d = fPixels[index(x, y)];
    const float sa = c.a * std::min(coverage, 1.0f);
    const float outA = sa + d.a * (1.0f - sa);
    // Transparent over transparent leaves the pixel as it was, stored colour included, and keeps
    // the divisions below from being by zero.
    if (outA <= 0.0f) {
        return;
    }
    // Colours are stored unpremultiplied, so each is weighted by its own share of alpha and
    // divided by the total: red at alpha 0.5 over opaque blue gives 0.5 red, 0.5 blue and alpha 1.
    const float keep = d.a * (1.0f - sa);
    d.r = (c.r * sa + d.r * keep) / outA;
    d.g = (c.g * sa + d.g * keep) / outA;
    d.b = (c.b * sa + d.b * keep) / outA;
    d.a = outA;
}

template <class SignedDistance>
void Canvas::fillShape(float left, float top, float right, float bottom, Colour c, SignedDistance distance) {
    // The extra pixel on each side leaves room for the edge ramp, and the clamping makes the loops
    // empty for a shape well outside the picture.
    const int x0 = std::max(0, static_cast<int>(std::floor(left)) - 1);
    const int y0 = std::max(0, static_cast<int>(std::floor(top)) - 1);
    const int x1 = std::min(fWidth - 1, static_cast<int>(std::ceil(right)) + 1);
    const int y1 = std::min(fHeight - 1, static_cast<int>(std::ceil(bottom)) + 1);
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            // A one-pixel ramp across the edge is the box-filtered coverage of a straight edge.
            const float d = distance(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            // A pixel centre 0.25 inside the edge has d = -0.25 and gets coverage 0.75; one
            // exactly on the edge gets 0.5.
            blend(x, y, c, std::clamp(0.5f - d, 0.0f, 1.0f));
        }
    }
}

void Canvas::fillDisc(float cx, float cy, float radius, Colour c) {
    fillShape(cx - radius, cy - radius, cx + radius, cy + radius, c,
              [=](float px, float py) { return std::hypot(px - cx, py - cy) - radius; });
}

void Canvas::strokeEllipse(float cx, float cy, float rx, float ry, float lineWidth, Colour c) {
    const float half = lineWidth / 2.0f;
    // Lines thinner than a pixel keep their weight by fading instead of vanishing between pixels.
    const Colour thin = withAlpha(c, c.a * std::min(1.0f, lineWidth));
    const float reach = std::max(half, 0.5f);
    fillShape(cx - rx - reach, cy - ry - reach, cx + rx + reach, cy + ry + reach, thin,
              [=](float px, float py) {
                  const float u = (px - cx) / rx;
                  const float v = (py - cy) / ry;
                  const float k = std::sqrt(u * u + v * v);
                  // At the centre the gradient below would be 0 / 0, so a large distance is
                  // returned to count the point as off the line.
                  if (k < 1e-6f) {
                      return rx + ry;
                  }
                  // First-order distance to the ellipse: the implicit function over its gradient length.
                  const float gradient = std::hypot(u / rx, v / ry) / k;
                  // For a circle the gradient is 1 / r, which makes this the exact distance from
                  // the outline; for other ellipses it is an approximation, best close to the
                  // line.
                  return std::fabs((k - 1.0f) / gradient) - reach;
              });
}

void Canvas::strokeLine(float x0, float y0, float x1, float y1, float lineWidth, Colour c) {
    const Colour thin = withAlpha(c, c.a * std::min(1.0f, lineWidth));
    const float reach = std::max(lineWidth / 2.0f, 0.5f);
    const float dx = x1 - x0;
    const float dy = y1 - y0;
    const float lengthSquared = dx * dx + dy * dy;
    fillShape(std::min(x0, x1) - reach, std::min(y0, y1) - reach, std::max(x0, x1) + reach,
              std::max(y0, y1) + reach, thin, [=](float px, float py) {
                  // The nearest point of the segment lies at fraction t; clamping t to its ends
                  // gives round caps, and a line of zero length becomes a dot.
                  const float t =
                      lengthSquared > 0.0f
                          ? std::clamp(((px - x0) * dx + (py - y0) * dy) / lengthSquared, 0.0f, 1.0f)
                          : 0.0f;
                  return std::hypot(px - (x0 + t * dx), py - (y0 + t * dy)) - reach;
              });
}

void Canvas::fillRoundedRect(float left, float top, float width, float height, float radius, Colour c) {
    const float cx = left + width / 2.0f;
    const float cy = top + height / 2.0f;
    // Half extents of the inner rectangle whose corners are the centres of the rounding arcs. Keep
    // the radius within half the shorter side so that neither turns negative.
    const float hx = width / 2.0f - radius;
    const float hy = height / 2.0f - radius;
    fillShape(left, top, left + width, top + height, c, [=](float px, float py) {
        const float qx = std::fabs(px - cx) - hx;
        const float qy = std::fabs(py - cy) - hy;
        const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
        return outside + std::min(std::max(qx, qy), 0.0f) - radius;
    });
}

void Canvas::draw(const Canvas& source, int x, int y) {
    for (int sy = 0; sy < source.height(); ++sy) {
        for (int sx = 0; sx < source.width(); ++sx) {
            blend(x + sx, y + sy, source.pixel(sx, sy), 1.0f);
        }
    }
}

sf::Image Canvas::toImage(bool dither) const {
    // Ordered (Bayer) thresholds: the same picture gives the same bytes on every run.
    static constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    sf::Image image;
    image.create(static_cast<unsigned>(fWidth), static_cast<unsigned>(fHeight));
    for (int y = 0; y < fHeight; ++y) {
        for (int x = 0; x < fWidth; ++x) {
            // The thresholds average 0.5, so dithering keeps the mean level: a flat 100.25 becomes
            // 101 in 4 of every 16 pixels and 100 in the rest.
            const float offset = dither ? (static_cast<float>(kBayer[y % 4][x % 4]) + 0.5f) / 16.0f : 0.5f;
            const auto quantise = [](float v, float o) {
                return static_cast<std::uint8_t>(std::clamp(std::floor(v * 255.0f + o), 0.0f, 255.0f));
            };
            const Colour c = pixel(x, y);
            // Alpha is rounded at 0.5 even when dithering, so transparency gets no pattern.
            image.setPixel(static_cast<unsigned>(x), static_cast<unsigned>(y),
                           sf::Color(quantise(c.r, offset), quantise(c.g, offset), quantise(c.b, offset),
                                     quantise(c.a, 0.5f)));
        }
    }
    return image;
}
