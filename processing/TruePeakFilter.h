// The interpolator of the true-peak meter: how many times a rate is oversampled, and the weights that
// give the signal between the samples, designed here from a window.
#pragma once

#include <vector>

// Weights per phase: each value between the samples is made from this many samples around it.
inline constexpr int kTruePeakTaps = 28;
// The largest oversampling factor, reached at 11025 Hz.
inline constexpr int kTruePeakMaxFactor = 16;

// The factor that brings `sampleRate` to at least 176.4 kHz: 4 at 44.1 and 48 kHz, 2 at 88.2 and
// 96 kHz, 1 (the samples alone) from 176.4 kHz on. Rates below 11025 Hz, and rates of 0 or less,
// get kTruePeakMaxFactor.
int truePeakOversampling(int sampleRate);

// Phase p (1..factor-1) of the interpolator, in double precision: the signal p/factor of a sample
// after sample kTruePeakTaps/2 - 1 of a window of kTruePeakTaps samples (oldest first) is the sum
// of weights[k] times sample k. Phase 0 is the sample itself and needs no weights.
std::vector<double> truePeakPhase(int factor, int phase);

// The phases as the kernels take them. Phase p and phase factor-p are mirror images, so for each
// such pair the kernels add and subtract the window's mirrored samples, u_k = x_k + x_{T-1-k} and
// v_k = x_k - x_{T-1-k}, and weigh them with the pair's even and odd halves, halving the products:
//     A = sum of even_k * u_k, B = sum of odd_k * v_k,  phase p = A + B, phase factor-p = A - B.
// An even factor's middle phase is its own mirror, M = sum of middle_k * u_k. `folded` holds, for
// k = 0 .. kTruePeakTaps/2 - 1, first even_k and odd_k of each pair p = 1, 2, ... below factor/2,
// then middle_k if the factor is even: factor-1 values per k.
struct TruePeakFilter {
    int factor = 1;
    std::vector<float> folded;
};

TruePeakFilter makeTruePeakFilter(int sampleRate);
