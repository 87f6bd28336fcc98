// Paints the background: the dome plan with its rings, spokes and the 64 numbered speakers.
#pragma once

#include "painting/Canvas.h"

inline constexpr const char* kBackgroundFile = "volume.png";

Canvas makeDomePlan();

// The plan's speaker symbols and numbers alone, on transparency and outlined in a dark colour: the
// display draws them over the marks, so that every number reads at every level.
Canvas makeSpeakerLabels();
