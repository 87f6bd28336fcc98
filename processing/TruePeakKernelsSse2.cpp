// The true-peak slice kernel for the x86-64 baseline (SSE2), four channels to a register.
#include "processing/SimdOpsSse2.h"
#include "processing/TruePeakKernelsSimd.h"

void truePeakSliceSse2(const float* const* inputs, int offset, int frames, int factor, const float* folded,
                       float* history, float* hold, float* peaks, float* scratch) {
    // Audio thread: no allocation, no lock, no system call.
    true_peak_simd::sliceAnyFactor<Sse2Ops>(inputs, offset, frames, factor, folded, history, hold, peaks,
                                            scratch);
}
