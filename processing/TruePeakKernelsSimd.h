// The true-peak slice kernel written once over a register type; each instruction-set source file
// instantiates it with its own operations type, lanes being channels.
#pragma once

#include "processing/TruePeakKernels.h"

#include <utility>

// Templates over the operations type V, defined in an unnamed namespace by each kernel source file,
// so that their instantiations stay local to it (see SimdOpsAvx2.h); for the same reason they call
// no library function.
namespace true_peak_simd {

constexpr int kRow = kTruePeakLanes; // floats per window row: one sample of each lane
constexpr int kHalf = kTruePeakTaps / 2;

// How the phases of a factor are computed: mirror pairs, and a middle phase of an even factor.
template <int Factor>
struct Phases {
    static constexpr int kPairs = (Factor - 1) / 2;
    static constexpr bool kMiddle = Factor % 2 == 0;
    static constexpr int kWeights = Factor - 1; // folded weights per tap, TruePeakFilter's layout
    // Frames computed side by side: enough independent sums to hide the latency of the multiply-add
    // chains, few enough that they stay in registers.
    static constexpr int kBlock = kWeights >= 9 ? 1 : (9 / kWeights > 4 ? 4 : 9 / kWeights);
};

// Raises peak to the largest value between the samples of Block consecutive frames, those whose
// count row says they are made of valid samples only. rows points at the first frame's window (its
// oldest sample), counts at its count row.
// Inlined with its loops unrolled, so that the sums stay in registers.
template <class V, int Factor, int Block>
[[gnu::always_inline]] inline typename V::F blockPeak(const float* rows, const float* counts,
                                                      const float* folded, typename V::F peak) {
    using F = typename V::F;
    using P = Phases<Factor>;
    constexpr int N = P::kWeights;
    F sums[Block][N];
#pragma GCC unroll 16
    for (int f = 0; f < Block; ++f) {
#pragma GCC unroll 16
        for (int n = 0; n < N; ++n) {
            sums[f][n] = V::zero();
        }
    }
#pragma GCC unroll 14
    for (int k = 0; k < kHalf; ++k) {
        F w[N];
#pragma GCC unroll 16
        for (int n = 0; n < N; ++n) {
            w[n] = V::set(folded[k * N + n]);
        }
#pragma GCC unroll 16
        for (int f = 0; f < Block; ++f) {
            const F oldSide = V::load(rows + (f + k) * kRow);
            const F newSide = V::load(rows + (f + kTruePeakTaps - 1 - k) * kRow);
            const F u = V::add(oldSide, newSide);
            const F v = V::sub(oldSide, newSide);
#pragma GCC unroll 16
            for (int j = 0; j < P::kPairs; ++j) {
                sums[f][2 * j] = V::madd(w[2 * j], u, sums[f][2 * j]);
                sums[f][2 * j + 1] = V::madd(w[2 * j + 1], v, sums[f][2 * j + 1]);
            }
            if constexpr (P::kMiddle) {
                sums[f][N - 1] = V::madd(w[N - 1], u, sums[f][N - 1]);
            }
        }
    }
#pragma GCC unroll 16
    for (int f = 0; f < Block; ++f) {
        // max(|A + B|, |A - B|) = |A| + |B|: the larger of a pair's two phases.
        F m = V::zero();
#pragma GCC unroll 16
        for (int j = 0; j < P::kPairs; ++j) {
            m = V::max(m, V::add(V::abs(sums[f][2 * j]), V::abs(sums[f][2 * j + 1])));
        }
        if constexpr (P::kMiddle) {
            m = V::max(m, V::abs(sums[f][N - 1]));
        }
        peak = V::max(peak, V::andMask(V::lessEq(V::load(counts + f * kRow), V::zero()), m));
    }
    return peak;
}

// Bounds a slice's new samples in place (not finite: 0, finite: within the cap), counts down each
// lane's hold into one count row per frame, and raises peak to the samples' own magnitudes.
template <class V>
typename V::F boundSamples(float* rows, float* counts, int frames, float* hold, typename V::F peak) {
    using F = typename V::F;
    const F cap = V::set(kMeterCapMagnitude);
    const F negativeCap = V::set(-kMeterCapMagnitude);
    const F infinity = V::set(__builtin_inff());
    const F one = V::set(1.0f);
    const F taps = V::set(static_cast<float>(kTruePeakTaps));
    F count = V::load(hold);
    for (int i = 0; i < frames; ++i) {
        const F x = V::load(rows + i * kRow);
        const auto finite = V::greater(infinity, V::abs(x)); // false for NaN and both infinities
        const F bounded = V::andMask(finite, V::min(V::max(x, negativeCap), cap));
        V::store(rows + i * kRow, bounded);
        count = V::select(finite, V::max(V::sub(count, one), V::zero()), taps);
        V::store(counts + i * kRow, count);
        peak = V::max(peak, V::abs(bounded));
    }
    V::store(hold, count);
    return peak;
}

template <class V, int Factor>
void slice(const float* const* inputs, int offset, int frames, const float* folded, float* history,
           float* hold, float* peaks, float* scratch) {
    constexpr int W = V::kWidth;
    static_assert(kRow % W == 0);
    float* window = scratch;
    float* newRows = window + kTruePeakHistory * kRow;
    float* counts = window + (kTruePeakHistory + kTruePeakSliceFrames) * kRow;
    for (int k = 0; k < kTruePeakHistory * kRow; k += W) {
        V::store(window + k, V::load(history + k));
    }
    // Lanes side by side: channel c's samples go down column c, a square of W channels by W frames
    // at a time.
    int whole = 0;
    for (; whole + W <= frames; whole += W) {
        for (int c = 0; c < kRow; c += W) {
            typename V::F square[W];
            for (int r = 0; r < W; ++r) {
                square[r] = V::load(inputs[c + r] + offset + whole);
            }
            V::transpose(square);
            for (int r = 0; r < W; ++r) {
                V::store(newRows + (whole + r) * kRow + c, square[r]);
            }
        }
    }
    for (int c = 0; c < kRow; ++c) {
        for (int i = whole; i < frames; ++i) {
            newRows[i * kRow + c] = inputs[c][offset + i];
        }
    }
    for (int lane = 0; lane < kRow; lane += W) {
        auto peak = V::load(peaks + lane);
        peak = boundSamples<V>(newRows + lane, counts + lane, frames, hold + lane, peak);
        if constexpr (Factor > 1) {
            constexpr int B = Phases<Factor>::kBlock;
            int i = 0;
            for (; i + B <= frames; i += B) {
                peak =
                    blockPeak<V, Factor, B>(window + i * kRow + lane, counts + i * kRow + lane, folded, peak);
            }
            for (; i < frames; ++i) {
                peak =
                    blockPeak<V, Factor, 1>(window + i * kRow + lane, counts + i * kRow + lane, folded, peak);
            }
        }
        V::store(peaks + lane, peak);
    }
    for (int k = 0; k < kTruePeakHistory * kRow; k += W) {
        V::store(history + k, V::load(window + frames * kRow + k));
    }
}

template <class V, int... Factors>
void sliceOfFactor(std::integer_sequence<int, Factors...>, int factor, const float* const* inputs, int offset,
                   int frames, const float* folded, float* history, float* hold, float* peaks,
                   float* scratch) {
    using Slice = void (*)(const float* const*, int, int, const float*, float*, float*, float*, float*);
    static constexpr Slice kSlices[] = {&slice<V, Factors + 1>...};
    kSlices[factor - 1](inputs, offset, frames, folded, history, hold, peaks, scratch);
}

// The kernel for any factor 1..kTruePeakMaxFactor, each factor's loops unrolled for it.
template <class V>
void sliceAnyFactor(const float* const* inputs, int offset, int frames, int factor, const float* folded,
                    float* history, float* hold, float* peaks, float* scratch) {
    sliceOfFactor<V>(std::make_integer_sequence<int, kTruePeakMaxFactor>{}, factor, inputs, offset, frames,
                     folded, history, hold, peaks, scratch);
}

} // namespace true_peak_simd
