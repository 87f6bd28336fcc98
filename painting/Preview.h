// A composite of the background with band marks at many speakers, to judge the pictures by eye.
#pragma once

#include "painting/Canvas.h"

#include <span>

// Channel n shows band (n * 3) % 7 + 1, so every band appears at several places across the dome.
// `marks` holds the band pictures, band 1 first.
Canvas makePreview(const Canvas& background, std::span<const Canvas> marks);
