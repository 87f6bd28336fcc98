#include "painting/BandMark.h"

#include <cmath>

namespace {

constexpr int kSamplesPerAxis = 4;
constexpr float kGlowAlpha = 0.5f;

struct Sample {
    Colour colour;
    float alpha;
};

// The mark at distance r from its centre, r in units of the offset (1 = the picture's inscribed circle).
Sample profile(const BandStyle& style, float r) {
    const float core = style.coreFraction;
    if (r < core) {
        // A lighter centre makes the core read as a lit lamp rather than a flat dot.
        const float t = 1.0f - r / core;
        return {mix(style.colour, rgb(255, 255, 255), 0.55f * t * t), 1.0f};
    }
    if (r < 1.0f) {
        const float t = 1.0f - (r - core) / (1.0f - core);
        return {style.colour, kGlowAlpha * t * t};
    }
    return {style.colour, 0.0f};
}

} // namespace

Canvas makeBandMark(const BandStyle& style) {
    const int size = 2 * style.offset;
    const float radius = static_cast<float>(style.offset);
    // Transparent pixels keep the mark's colour so a smoothed texture shows no dark fringe.
    Canvas mark(size, size, withAlpha(style.colour, 0.0f));
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Supersampled, accumulated premultiplied: the edge of the core is anti-aliased.
            float r = 0.0f;
            float g = 0.0f;
            float b = 0.0f;
            float a = 0.0f;
            for (int sy = 0; sy < kSamplesPerAxis; ++sy) {
                for (int sx = 0; sx < kSamplesPerAxis; ++sx) {
                    const float px =
                        static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / kSamplesPerAxis;
                    const float py =
                        static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / kSamplesPerAxis;
                    const Sample s = profile(style, std::hypot(px - radius, py - radius) / radius);
                    r += s.colour.r * s.alpha;
                    g += s.colour.g * s.alpha;
                    b += s.colour.b * s.alpha;
                    a += s.alpha;
                }
            }
            if (a > 0.0f) {
                mark.setPixel(x, y, {r / a, g / a, b / a, a / (kSamplesPerAxis * kSamplesPerAxis)});
            }
        }
    }
    return mark;
}
