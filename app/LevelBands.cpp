/*
 * Sorts a level in dB into seven bands, 1 the quietest and 7 the loudest; NaN gives 0, no band.
 */
#include "app/LevelBands.h"

int levelBand(float v) {
    if (v < -50) {
        return 1;
    }
    if (-50 < v && v < -40) {
        return 2;
    }
    if (-40 < v && v < -35) {
        return 3;
    }
    if (-35 < v && v < -25) {
        return 4;
    }
    if (-25 < v && v < -20) {
        return 5;
    }
    if (-20 < v && v < -10) {
        return 6;
    }
    if (v > -10) {
        return 7;
    }
    return 0;
}
