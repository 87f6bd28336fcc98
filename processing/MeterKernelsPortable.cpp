// The meter's slice kernel in plain C++, for processors without a kernel of their own.
#include "processing/MeterKernels.h"

#include <algorithm>
#include <cmath>

void meterSlicePortable(float* const* inputs, float* const* outputs, int offset, int frames,
                        const float* gains, double fall, double* levels, float* levelsDb, float* highest) {
    // Audio thread: no allocation, no lock, no system call.
    for (int n = 0; n < kMeterChannels; ++n) {
        const float* in = inputs[n] + offset;
        float* out = outputs[n] + offset;
        float peak = kMeterFloorMagnitude;
        float loudest = kMeterFloorMagnitude;
        for (int i = 0; i < frames; ++i) {
            const float magnitude = std::fabs(in[i]);
            out[i] = 0.0f;
            const float bounded =
                magnitude > kMeterFloorMagnitude ? magnitude : kMeterFloorMagnitude; // NaN too
            const float capped = bounded < kMeterCapMagnitude ? bounded : kMeterCapMagnitude;
            const float product = capped * gains[i];
            peak = product > peak ? product : peak;
            loudest = capped > loudest ? capped : loudest;
        }
        highest[n] = std::max(highest[n], loudest);
        const float level = 20.0f * std::log10(peak); // exactly -70 at the floor
        const float sliceDb =
            peak >= kMeterCapMagnitude ? kMeterCapDb : (level < kMeterCapDb ? level : kMeterCapDb);
        levels[n] = std::max(levels[n] - fall, static_cast<double>(sliceDb));
        levelsDb[n] = static_cast<float>(levels[n]);
    }
}
