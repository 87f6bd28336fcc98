// The meter's slice kernel for x86-64 with AVX2 and FMA; built with those flags.
#include "processing/MeterKernelsSimd.h"
#include "processing/SimdOpsAvx2.h"

void meterSliceAvx2(float* const* inputs, float* const* outputs, int offset, int frames, const float* gains,
                    double fall, double* levels, float* levelsDb, float* highest) {
    // Audio thread: no allocation, no lock, no system call.
    meter_simd::sliceLevels<Avx2Ops>(inputs, outputs, offset, frames, gains, fall, levels, levelsDb, highest);
}
