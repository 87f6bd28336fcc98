#include "dome/LevelBands.h"

int levelBand(float v) {
    // Each band holds its lower edge, so a steady level exactly on an edge still has a mark.
    if (v < -50) {
        return 1;
    }
    if (v < -40) {
        return 2;
    }
    if (v < -35) {
        return 3;
    }
    if (v < -25) {
        return 4;
    }
    if (v < -20) {
        return 5;
    }
    if (v < -10) {
        return 6;
    }
    if (v >= -10) {
        return 7;
    }
    return 0; // NaN compares false with everything
}
