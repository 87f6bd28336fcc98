// The seven level-band marks: file name, half size (the offset the display draws them at) and look.
#pragma once

#include "tools/make_images/Colour.h"

#include <array>

struct BandStyle {
    const char* file;
    int offset;         // the picture is 2 * offset pixels square, centred on the speaker
    Colour colour;      // cool for quiet bands, warm for loud ones
    float coreFraction; // radius of the solid core as a share of the offset; the rest is glow
};

// Band 1 (quietest) first.
inline constexpr std::array<BandStyle, 7> kBandStyles = {{
    {"g4971.png", 2, rgb(100, 150, 255), 0.80f},
    {"path4488.png", 15, rgb(52, 178, 222), 0.34f},
    {"path4487.png", 20, rgb(58, 206, 160), 0.36f},
    {"path4486.png", 25, rgb(150, 214, 76), 0.38f},
    {"path4489.png", 35, rgb(240, 208, 64), 0.40f},
    {"path4490.png", 45, rgb(246, 142, 48), 0.42f},
    {"path4485.png", 64, rgb(238, 64, 52), 0.44f},
}};
