// Paints the over ring: the mark of a speaker that reached the over threshold, kept until reset.
#pragma once

#include "painting/Canvas.h"

// Magenta: far from every band's colour (blue to red) and from the hold rings' thin band-coloured
// lines, so an over never reads as a level.
inline constexpr Colour kOverRingColour = rgb(255, 72, 208);

// 2d x 2d pixels for the over ring's offset d: a thick ring in a colour no level band has, on a
// dark outline, small enough to mark one speaker among its neighbours.
Canvas makeOverRing();
