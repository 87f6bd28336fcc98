// Paints the background: the dome plan with its rings, spokes and the 64 numbered speakers.
#pragma once

#include "tools/make_images/Canvas.h"

inline constexpr const char* kBackgroundFile = "volume.png";

Canvas makeDomePlan();
