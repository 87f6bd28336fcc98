#include "processing/TruePeakFilter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// The design: each phase is a windowed sinc, the ideal fractional delay to its instant, cut to the
// kTruePeakTaps samples around it by a Kaiser window of shape kKaiserBeta. The sinc's cutoff lies a
// little above the band's edge (kCutoff times half the rate), which keeps the top of the band flat
// with so few taps; the samples themselves are read as they are (phase 0), so the reading never
// falls below the sample peak.
//
// Measured (tests/processing/true_peak_filter_test.cpp computes it for every phase): the gain of every
// phase stays within 0.09 dB of unity from 0 to 20 kHz at 44.1 kHz (0.07 dB at 48 kHz), so a sine
// of any frequency up to 20 kHz reads within 0.1 dB of what the ideal reconstruction gives at the
// same instants. 12 taps, the least a 4x interpolator is usually given, lose 2.2 dB at 20 kHz at
// 44.1 kHz with this window; 24 keep 0.19 dB; 28 are the fewest that keep 0.1 dB.
constexpr double kKaiserBeta = 3.5;
constexpr double kCutoff = 1.015;
constexpr double kReferenceRate = 176400.0;

double sinc(double x) {
    if (x == 0.0) {
        return 1.0;
    }
    const double a = std::numbers::pi * x;
    return std::sin(a) / a;
}

// The Kaiser window over -half..half, 0 beyond.
double kaiser(double x, double half) {
    const double r = x / half;
    if (std::abs(r) >= 1.0) {
        return 0.0;
    }
    return std::cyl_bessel_i(0.0, kKaiserBeta * std::sqrt(1.0 - r * r)) / std::cyl_bessel_i(0.0, kKaiserBeta);
}

} // namespace

int truePeakOversampling(int sampleRate) {
    if (sampleRate <= 0) {
        return kTruePeakMaxFactor;
    }
    const int factor = static_cast<int>(std::ceil(kReferenceRate / sampleRate));
    return std::clamp(factor, 1, kTruePeakMaxFactor);
}

std::vector<double> truePeakPhase(int factor, int phase) {
    constexpr double half = kTruePeakTaps / 2.0;
    // The instant p/factor after sample half-1, in samples of the window.
    const double instant = half - 1.0 + static_cast<double>(phase) / factor;
    std::vector<double> weights(kTruePeakTaps);
    for (int k = 0; k < kTruePeakTaps; ++k) {
        const double x = k - instant;
        weights[k] = kCutoff * sinc(kCutoff * x) * kaiser(x, half);
    }
    return weights;
}

TruePeakFilter makeTruePeakFilter(int sampleRate) {
    TruePeakFilter filter;
    filter.factor = truePeakOversampling(sampleRate);
    const int factor = filter.factor;
    constexpr int half = kTruePeakTaps / 2;
    filter.folded.reserve(static_cast<std::size_t>(half * (factor - 1)));
    std::vector<std::vector<double>> phases;
    for (int p = 1; p < factor; ++p) {
        phases.push_back(truePeakPhase(factor, p));
    }
    for (int k = 0; k < half; ++k) {
        const int mirror = kTruePeakTaps - 1 - k;
        for (int p = 1; 2 * p < factor; ++p) {
            const std::vector<double>& w = phases[p - 1];
            filter.folded.push_back(static_cast<float>((w[k] + w[mirror]) / 2.0));
            filter.folded.push_back(static_cast<float>((w[k] - w[mirror]) / 2.0));
        }
        if (factor % 2 == 0) {
            filter.folded.push_back(static_cast<float>(phases[factor / 2 - 1][k]));
        }
    }
    return filter;
}
