// The seven level-band marks: file name, half size (the offset the display draws them at) and look.
#pragma once

#include "dome/LevelBands.h"
#include "painting/Colour.h"

#include <array>
#include <cstddef>

struct BandStyle {
    const char* file;
    int offset;         // the picture is 2 * offset pixels square, centred on the speaker
    Colour colour;      // cool for quiet bands, warm for loud ones
    float coreFraction; // radius of the solid core as a share of the offset; the rest is glow
};

// The display's picture table names the files and their offsets; only the looks are chosen here.
constexpr BandStyle bandStyle(std::size_t band, Colour colour, float coreFraction) {
    const char* file = kBandPictures[band].file;
    for (const char* c = file; *c; ++c) {
        if (*c == '/') {
            file = c + 1;
        }
    }
    return {file, kBandPictures[band].offset, colour, coreFraction};
}

// Band 1 (quietest) first.
inline constexpr std::array<BandStyle, 7> kBandStyles = {{
    bandStyle(0, rgb(100, 150, 255), 0.80f),
    bandStyle(1, rgb(52, 178, 222), 0.34f),
    bandStyle(2, rgb(58, 206, 160), 0.36f),
    bandStyle(3, rgb(150, 214, 76), 0.38f),
    bandStyle(4, rgb(240, 208, 64), 0.40f),
    bandStyle(5, rgb(246, 142, 48), 0.42f),
    bandStyle(6, rgb(238, 64, 52), 0.44f),
}};
