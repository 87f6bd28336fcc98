// Where a layout's speakers fall in the display's window: the one projection that the painted plan,
// the marks and the remote views share, kept here so that placing a mark needs no painting.
#pragma once

#include "layout/DomeProjection.h"
#include "layout/SpeakerLayout.h"

// Room between the plan's lowest speakers and the window's edge, for their numbers.
inline constexpr float kLayoutPlanMargin = 24.0f;

DomeProjection layoutPlanProjection(const SpeakerLayout& layout);
