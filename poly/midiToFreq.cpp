/*
 * Converts a pitch to hertz: 81 gives 880, 57 gives 220.
 */
#include "poly/midiToFreq.h"

#include <cmath>

double midiToFreq(double pitch) {
    return 440.0 * std::pow(2.0, (pitch - 69.0) / 12.0);
}
