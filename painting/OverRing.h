// Paints the over ring: the mark of a speaker that reached the over threshold, kept until reset.
#pragma once

#include "painting/Canvas.h"

// 2d x 2d pixels for the over ring's offset d: a thick ring in a colour no level band has, on a
// dark outline, small enough to mark one speaker among its neighbours.
Canvas makeOverRing();
