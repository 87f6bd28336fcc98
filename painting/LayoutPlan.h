// The plan of a speaker layout read from a file, in the built-in plan's style: rings at the
// elevations the speakers use, the ear-level ring labelled, the front marked, and every real speaker
// with the channel number the file gives it.
#pragma once

#include "dome/LayoutPlanProjection.h"
#include "layout/SpeakerLayout.h"
#include "painting/Canvas.h"
#include "painting/LabelPlacement.h"
#include "painting/PlanPainting.h"

#include <vector>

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
