// Paints one level-band mark: a round light with a soft glow, transparent outside its circle.
#pragma once

#include "painting/BandStyles.h"
#include "painting/Canvas.h"

Canvas makeBandMark(const BandStyle& style);
