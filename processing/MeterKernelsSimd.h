// The meter's slice kernel written once over a SIMD register type; each instruction-set source file
// instantiates it with its own operations type.
#pragma once

#include "processing/MeterKernels.h"

// Everything here is a template over the operations type V, which each kernel source file defines
// in an unnamed namespace. The instantiations are then local to that file, so code built for AVX2
// can never be merged by the linker into a caller built for the baseline. For the same reason these
// templates call no library function.
namespace meter_simd {

// acc = max(capped |x| * gain, acc) and highest = max(capped |x|, highest). A NaN sample stays NaN
// through the cap and the product, and the max then keeps the accumulator: NaN drops out, which is
// the same as counting it at the floor since the caller floors the results.
template <class V>
void peakStep(typename V::F cap, typename V::F& acc, typename V::F& highest, typename V::F x,
              typename V::F gain) {
    const typename V::F capped = V::min(cap, V::abs(x));
    acc = V::max(V::mul(capped, gain), acc);
    highest = V::max(capped, highest);
}

// The scalar step of the slices' tails, with the same NaN rule.
inline void tailPeakStep(float& acc, float& highest, float x, float gain) {
    const float a = __builtin_fabsf(x);
    const float capped = kMeterCapMagnitude < a ? kMeterCapMagnitude : a;
    const float product = capped * gain;
    acc = product > acc ? product : acc;
    highest = capped > highest ? capped : highest;
}

// Four channels' slices side by side, one register of frames from each in turn, for short slices
// where a channel alone is too little work to hide the latencies. Zeroes the outputs and leaves in
// acc[c] the partial maxima of capped |x_i| * gains[i] of channel c, in highest[c] those of capped |x_i|.
// Frame by frame, channel c's input is read before its output is written and before channel c+1's input is
// read, as in the per-frame loop, so an output may be another channel's input, or in place.
template <class V>
void fourChannelPeaks(float* const* inputs, float* const* outputs, int offset, int frames, const float* gains,
                      typename V::F* acc, typename V::F* highest) {
    using F = typename V::F;
    constexpr int W = V::kWidth;
    constexpr int C = 4;
    const F cap = V::set(kMeterCapMagnitude);
    const float* in[C];
    float* out[C];
    for (int c = 0; c < C; ++c) {
        in[c] = inputs[c] + offset;
        out[c] = outputs[c] + offset;
        acc[c] = V::zero();
        highest[c] = V::zero();
    }
    int i = 0;
    for (; i + W <= frames; i += W) {
        const F gain = V::load(gains + i);
#pragma GCC unroll 4
        for (int c = 0; c < C; ++c) {
            const F x = V::load(in[c] + i);
            V::store(out[c] + i, V::zero());
            peakStep<V>(cap, acc[c], highest[c], x, gain);
        }
    }
    if (i < frames) {
        float tail[C] = {};
        float tailHighest[C] = {};
        for (; i < frames; ++i) {
            for (int c = 0; c < C; ++c) {
                const float x = in[c][i];
                out[c][i] = 0.0f;
                tailPeakStep(tail[c], tailHighest[c], x, gains[i]);
            }
        }
        for (int c = 0; c < C; ++c) {
            acc[c] = V::max(acc[c], V::set(tail[c]));
            highest[c] = V::max(highest[c], V::set(tailHighest[c]));
        }
    }
}

// A slice of exactly N registers of frames, one channel after another
// with the gains loaded once for all channels: the loop over channels then makes no memory access
// besides the channel's own loads and stores, which measured faster than fourChannelPeaks. All loads
// of channel c precede its stores (in place, out is in), and its stores precede channel c+1's loads.
template <class V, int N>
void shortSlicePeaks(float* const* inputs, float* const* outputs, int offset, const float* gains,
                     typename V::F* acc, typename V::F* highest) {
    using F = typename V::F;
    constexpr int W = V::kWidth;
    const F cap = V::set(kMeterCapMagnitude);
    F g[N];
#pragma GCC unroll 16
    for (int k = 0; k < N; ++k) {
        g[k] = V::load(gains + k * W);
    }
    for (int c = 0; c < W; ++c) {
        const float* in = inputs[c] + offset;
        float* out = outputs[c] + offset;
        F x[N];
#pragma GCC unroll 16
        for (int k = 0; k < N; ++k) {
            x[k] = V::load(in + k * W);
        }
#pragma GCC unroll 16
        for (int k = 0; k < N; ++k) {
            V::store(out + k * W, V::zero());
        }
        F a0 = V::zero(), a1 = V::zero();
        F h0 = V::zero(), h1 = V::zero();
#pragma GCC unroll 16
        for (int k = 0; k < N; k += 2) {
            peakStep<V>(cap, a0, h0, x[k], g[k]);
            peakStep<V>(cap, a1, h1, x[k + 1], g[k + 1]);
        }
        acc[c] = V::max(a0, a1);
        highest[c] = V::max(h0, h1);
    }
}

// One channel's slice on its own, for long slices: zeroes the outputs and leaves in acc the partial
// maxima of capped |x_i| * gains[i], in highest those of capped |x_i|, NaN dropping out as in
// fourChannelPeaks.
template <class V>
void channelPeak(const float* in, float* out, const float* gains, int frames, typename V::F& acc,
                 typename V::F& highest) {
    using F = typename V::F;
    constexpr int W = V::kWidth;
    const F cap = V::set(kMeterCapMagnitude);
    // Four accumulators hide the latency of the max.
    F acc0 = V::zero(), acc1 = V::zero(), acc2 = V::zero(), acc3 = V::zero();
    F high0 = V::zero(), high1 = V::zero(), high2 = V::zero(), high3 = V::zero();
    int i = 0;
    for (; i + 4 * W <= frames; i += 4 * W) {
        // Every load precedes the stores: in place, out is in.
        const F x0 = V::load(in + i), x1 = V::load(in + i + W);
        const F x2 = V::load(in + i + 2 * W), x3 = V::load(in + i + 3 * W);
        V::store(out + i, V::zero());
        V::store(out + i + W, V::zero());
        V::store(out + i + 2 * W, V::zero());
        V::store(out + i + 3 * W, V::zero());
        peakStep<V>(cap, acc0, high0, x0, V::load(gains + i));
        peakStep<V>(cap, acc1, high1, x1, V::load(gains + i + W));
        peakStep<V>(cap, acc2, high2, x2, V::load(gains + i + 2 * W));
        peakStep<V>(cap, acc3, high3, x3, V::load(gains + i + 3 * W));
    }
    for (; i + W <= frames; i += W) {
        const F x = V::load(in + i);
        V::store(out + i, V::zero());
        peakStep<V>(cap, acc0, high0, x, V::load(gains + i));
    }
    float tail = 0.0f;
    float tailHighest = 0.0f;
    for (; i < frames; ++i) {
        const float x = in[i];
        out[i] = 0.0f;
        tailPeakStep(tail, tailHighest, x, gains[i]);
    }
    acc = V::max(V::max(V::max(acc0, acc1), V::max(acc2, acc3)), V::set(tail));
    highest = V::max(V::max(V::max(high0, high1), V::max(high2, high3)), V::set(tailHighest));
}

// 20*log10(m) for normal positive m, within about two float roundings: m = 2^e * x with x in
// [sqrt(1/2), sqrt(2)), ln(x) by a minimax polynomial in f = x - 1 (exact 0 at m = 1), and e*ln 2 in
// two parts so that it adds without rounding.
template <class V>
typename V::F levelDb(typename V::F m) {
    using F = typename V::F;
    const auto bits = V::asInt(m);
    const auto exponent = V::subInt(V::shiftRight23(bits), V::setInt(127));
    F x = V::asFloat(V::orInt(V::andInt(bits, V::setInt(0x007fffff)), V::setInt(0x3f800000)));
    const F high = V::greater(x, V::set(1.41421356f));
    x = V::select(high, V::mul(x, V::set(0.5f)), x);
    const F e = V::add(V::toFloat(exponent), V::andMask(high, V::set(1.0f)));
    const F f = V::sub(x, V::set(1.0f));
    const F f2 = V::mul(f, f);
    F p = V::set(7.0376836292e-2f);
    p = V::madd(p, f, V::set(-1.1514610310e-1f));
    p = V::madd(p, f, V::set(1.1676998740e-1f));
    p = V::madd(p, f, V::set(-1.2420140846e-1f));
    p = V::madd(p, f, V::set(1.4249322787e-1f));
    p = V::madd(p, f, V::set(-1.6668057665e-1f));
    p = V::madd(p, f, V::set(2.0000714765e-1f));
    p = V::madd(p, f, V::set(-2.4999993993e-1f));
    p = V::madd(p, f, V::set(3.3333331174e-1f));
    F ln = V::mul(V::mul(p, f), f2);
    ln = V::madd(e, V::set(-2.12194440e-4f), ln);
    ln = V::madd(f2, V::set(-0.5f), ln);
    ln = V::add(f, ln);
    ln = V::madd(e, V::set(0.693359375f), ln);
    return V::mul(ln, V::set(8.68588963806503655f)); // 20 / ln 10
}

template <class V>
void sliceLevels(float* const* inputs, float* const* outputs, int offset, int frames, const float* gains,
                 double fall, double* levels, float* levelsDb, float* highest) {
    using F = typename V::F;
    constexpr int W = V::kWidth;
    static_assert(kMeterChannels % W == 0 && W % 4 == 0);
    // Measured: four channels side by side win below this length, one channel at a time above it.
    constexpr int kInterleavedBelow = 256;
    // The usual block length, for which holding the gains in registers measured faster where they
    // fit in eight registers (leaving room for the samples).
    constexpr int kShortSlice = 64;
    constexpr bool kGainsInRegisters = kShortSlice / W <= 8;
    const F floor = V::set(kMeterFloorMagnitude);
    const F cap = V::set(kMeterCapMagnitude);
    F maxima[kMeterChannels / W];
    for (int group = 0; group < kMeterChannels; group += W) {
        F peaks[W];
        F highs[W];
        if (kGainsInRegisters && frames == kShortSlice) {
            shortSlicePeaks<V, kShortSlice / W>(inputs + group, outputs + group, offset, gains, peaks, highs);
        } else if (frames < kInterleavedBelow) {
            for (int c = 0; c < W; c += 4) {
                fourChannelPeaks<V>(inputs + group + c, outputs + group + c, offset, frames, gains, peaks + c,
                                    highs + c);
            }
        } else {
            for (int c = 0; c < W; ++c) {
                channelPeak<V>(inputs[group + c] + offset, outputs[group + c] + offset, gains, frames,
                               peaks[c], highs[c]);
            }
        }
        // The last frame's own term is at least the floor, so flooring the maximum is exact.
        maxima[group / W] = V::max(V::transposeMax(peaks), floor);
        V::store(highest + group, V::max(V::load(highest + group), V::max(V::transposeMax(highs), floor)));
    }
    // The logarithms wait until every channel is read: their long dependency chains then overlap one
    // another instead of stalling the next channels' loads (about 10% of the time at 64 frames).
    for (int group = 0; group < kMeterChannels; group += W) {
        const F m = maxima[group / W];
        F db = V::min(V::max(levelDb<V>(m), V::set(kMeterFloorDb)), V::set(kMeterCapDb));
        // The floor and the cap read exactly, whatever the last bit of the logarithm.
        db = V::select(V::greaterEq(m, cap), V::set(kMeterCapDb), db);
        db = V::select(V::lessEq(m, floor), V::set(kMeterFloorDb), db);
        V::store(levelsDb + group, V::carry(db, fall, levels + group));
    }
}

} // namespace meter_simd
