// Paints one level-band mark: a round light with a soft glow, transparent outside its circle.
#pragma once

#include "tools/make_images/BandStyles.h"
#include "tools/make_images/Canvas.h"

Canvas makeBandMark(const BandStyle& style);
