/*
 * Converts a taken peak to dB, keeping 0 away from the logarithm.
 */
#include "processing/HighestMagnitudes.h"

#include "processing/MeterKernels.h"

#include <algorithm>
#include <cmath>

float takeHighestMagnitudeDb(std::atomic<float>& highest) {
    const float magnitude = highest.exchange(0.0f, std::memory_order_relaxed);
    if (magnitude <= kMeterFloorMagnitude) {
        return kMeterFloorDb;
    }
    // Just under the cap, the rounded logarithm could still exceed +10, hence the min.
    return magnitude >= kMeterCapMagnitude ? kMeterCapDb
                                           : std::min(20.0f * std::log10(magnitude), kMeterCapDb);
}
