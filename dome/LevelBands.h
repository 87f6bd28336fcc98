// The seven level bands a meter's mark is drawn in, and the pictures that show them.
#pragma once

#include <array>

struct BandPicture {
    const char* file; // relative to the working directory
    int offset;       // half the mark's size: drawn with its top-left at (x - offset, y - offset)
};

inline constexpr const char* kBackgroundPicture = "./images/volume.png";

// Entry b-1 is band b, from quiet to loud.
inline constexpr std::array<BandPicture, 7> kBandPictures = {{
    {"./images/g4971.png", 2},
    {"./images/path4488.png", 15},
    {"./images/path4487.png", 20},
    {"./images/path4486.png", 25},
    {"./images/path4489.png", 35},
    {"./images/path4490.png", 45},
    {"./images/path4485.png", 64},
}};

// The band (1..7) of a level in dB: band 1 is below -50 dB, and each higher band starts at its
// lower edge (-50, -40, -35, -25, -20, -10 dB), which it includes. NaN falls in no band (0).
int levelBand(float levelDb);

// The hold rings, entry b-2 for band b (2..7): a thin circle of the band's colour, as large as the
// band's mark and drawn at the same offset. Band 1 is the floor and has no ring.
inline constexpr std::array<BandPicture, 6> kHoldRingPictures = {{
    {"./images/hold2.png", 15},
    {"./images/hold3.png", 20},
    {"./images/hold4.png", 25},
    {"./images/hold5.png", 35},
    {"./images/hold6.png", 45},
    {"./images/hold7.png", 64},
}};

// The note shown in the window's top-left corner while no audio runs; the window does without it
// when the file is missing.
struct NotePicture {
    const char* file;
    int x;
    int y;
};
inline constexpr NotePicture kNoServerNote = {"./images/nojack.png", 36, 34};
