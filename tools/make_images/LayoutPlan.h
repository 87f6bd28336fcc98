// The plan of a speaker layout read from a file, in the built-in plan's style: rings at the
// elevations the speakers use, the ear-level ring labelled, the front marked, and every real speaker
// with the channel number the file gives it.
#pragma once

#include "layout/DomeProjection.h"
#include "layout/SpeakerLayout.h"
#include "tools/make_images/Canvas.h"
#include "tools/make_images/LabelPlacement.h"
#include "tools/make_images/PlanPainting.h"

#include <vector>

// Room between the plan's lowest speakers and the window's edge, for their numbers.
inline constexpr float kLayoutPlanMargin = 24.0f;

// Where the layout's speakers fall in the display's window: the one projection every picture and
// the display's marks share.
DomeProjection layoutPlanProjection(const SpeakerLayout& layout);

struct LayoutPlan {
    std::vector<PlanSpeaker> speakers; // the real ones, in the file's order
    std::vector<LabelBox> numbers;     // speakers[n]'s number
    LabelBox earLevelLabel;
    LabelBox frontLabel;
};

// Where everything of the plan goes.
LayoutPlan planLayout(const SpeakerLayout& layout);

// The background for the layout, the size of the display's window.
Canvas paintLayoutPlan(const SpeakerLayout& layout);

// The plan's speaker symbols and numbers alone, on transparency and outlined in a dark colour, the
// size of the window: the display draws them over the marks, so that every number reads at every level.
Canvas paintLayoutLabels(const SpeakerLayout& layout);
