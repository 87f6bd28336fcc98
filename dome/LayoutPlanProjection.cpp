/*
 * Supplies the window's size and the plan's margin, so callers give only a layout.
 */
#include "dome/LayoutPlanProjection.h"

#include "dome/MeterLayout.h"

DomeProjection layoutPlanProjection(const SpeakerLayout& layout) {
    return DomeProjection(layout, kWindowWidth, kWindowHeight, kLayoutPlanMargin);
}
