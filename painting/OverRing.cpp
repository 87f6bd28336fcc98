/*
 * Paints two concentric ellipse strokes of the same radius, the wide dark one first, so that it
 * shows as a rim on both sides of the coloured one.
 */
#include "painting/OverRing.h"

#include "dome/OverlayPictures.h"

namespace {

constexpr Colour kOutline = rgb(6, 8, 12, 0.9f);
constexpr float kLineWidth = 3.0f;
constexpr float kOutlineWidth = 5.0f;

} // namespace

Canvas makeOverRing() {
    const int size = 2 * kOverRingPicture.offset;
    const float centre = static_cast<float>(kOverRingPicture.offset);
    Canvas ring(size, size, withAlpha(kOverRingColour, 0.0f));
    // Half the widest stroke and half a pixel are taken off, so the outline ends inside the
    // picture.
    const float radius = centre - kOutlineWidth / 2.0f - 0.5f;
    ring.strokeEllipse(centre, centre, radius, radius, kOutlineWidth, kOutline);
    ring.strokeEllipse(centre, centre, radius, radius, kLineWidth, kOverRingColour);
    return ring;
}
