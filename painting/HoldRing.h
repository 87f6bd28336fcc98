// Paints one hold ring: a thin circle in a band's colour, as large as that band's mark.
#pragma once

#include "painting/BandStyles.h"
#include "painting/Canvas.h"

// The file of band b's ring is kHoldRingPictures[b - 2] (bands 2..7).
Canvas makeHoldRing(const BandStyle& style);
