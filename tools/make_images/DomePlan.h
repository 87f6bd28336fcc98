// Paints the background: the dome plan with its rings, spokes and the 64 numbered speakers.
#pragma once

#include "tools/make_images/Canvas.h"

Canvas makeDomePlan();
