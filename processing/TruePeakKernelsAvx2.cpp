// The true-peak slice kernel for x86-64 with AVX2 and FMA, eight channels to a register; built with
// those flags.
#include "processing/SimdOpsAvx2.h"
#include "processing/TruePeakKernelsSimd.h"

void truePeakSliceAvx2(const float* const* inputs, int offset, int frames, int factor, const float* folded,
                       float* history, float* hold, float* peaks, float* scratch) {
    // Audio thread: no allocation, no lock, no system call.
    true_peak_simd::sliceAnyFactor<Avx2Ops>(inputs, offset, frames, factor, folded, history, hold, peaks,
                                            scratch);
}
