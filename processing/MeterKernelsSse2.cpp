// The meter's slice kernel for the x86-64 baseline (SSE2), which every x86-64 processor runs.
#include "processing/MeterKernelsSimd.h"
#include "processing/SimdOpsSse2.h"

void meterSliceSse2(float* const* inputs, float* const* outputs, int offset, int frames, const float* gains,
                    double fall, double* levels, float* levelsDb, float* highest) {
    // Audio thread: no allocation, no lock, no system call.
    meter_simd::sliceLevels<Sse2Ops>(inputs, outputs, offset, frames, gains, fall, levels, levelsDb, highest);
}
