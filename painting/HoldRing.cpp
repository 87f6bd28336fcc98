#include "painting/HoldRing.h"

namespace {

constexpr float kLineWidth = 1.5f;

} // namespace

Canvas makeHoldRing(const BandStyle& style) {
    const int size = 2 * style.offset;
    const float centre = static_cast<float>(style.offset);
    // Transparent pixels keep the ring's colour so a smoothed texture shows no dark fringe.
    Canvas ring(size, size, withAlpha(style.colour, 0.0f));
    // Inside the picture's edge by the line's half width and the anti-aliasing ramp.
    const float radius = centre - kLineWidth / 2.0f - 0.5f;
    ring.strokeEllipse(centre, centre, radius, radius, kLineWidth, style.colour);
    return ring;
}
