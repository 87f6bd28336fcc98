// The true-peak slice kernel in plain C++, one channel at a time, for processors without a kernel of
// their own.
#include "processing/TruePeakKernelsSimd.h"

#include <cmath>

namespace {

// The operations of TruePeakKernelsSimd.h on single floats.
struct ScalarOps {
    using F = float;
    static constexpr int kWidth = 1;

    static F load(const float* p) { return *p; }
    static void store(float* p, F v) { *p = v; }
    static F zero() { return 0.0f; }
    static F set(float v) { return v; }
    static F abs(F v) { return std::fabs(v); }
    // As the registers' own: the second operand when either one is NaN.
    static F min(F a, F b) { return a < b ? a : b; }
    static F max(F a, F b) { return a > b ? a : b; }
    static F add(F a, F b) { return a + b; }
    static F sub(F a, F b) { return a - b; }
    static F madd(F a, F b, F c) { return a * b + c; }
    static bool greater(F a, F b) { return a > b; }
    static bool lessEq(F a, F b) { return a <= b; }
    static F select(bool mask, F a, F b) { return mask ? a : b; }
    static F andMask(bool mask, F v) { return mask ? v : 0.0f; }
    static void transpose(F*) {} // one lane: nothing to move
};

} // namespace

void truePeakSlicePortable(const float* const* inputs, int offset, int frames, int factor,
                           const float* folded, float* history, float* hold, float* peaks, float* scratch) {
    // Audio thread: no allocation, no lock, no system call.
    true_peak_simd::sliceAnyFactor<ScalarOps>(inputs, offset, frames, factor, folded, history, hold, peaks,
                                              scratch);
}
