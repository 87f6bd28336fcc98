// The interpolator's design: the oversampling factor of each rate, and how flat its phases keep the
// band up to 20 kHz.
#include "processing/TruePeakFilter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <iostream>
#include <numbers>

namespace {

TEST(TruePeakOversampling, BringsEveryRateToAtLeast176400Hz) {
    struct Case {
        int rate;
        int factor;
    };
    const Case cases[] = {
        {44100, 4}, {48000, 4}, {88200, 2},  {96000, 2},  {176400, 1}, {192000, 1}, {384000, 1},  {32000, 6},
        {22050, 8}, {60000, 3}, {100000, 2}, {11025, 16}, {8000, 16},  {0, 16},     {-48000, 16},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(truePeakOversampling(c.rate), c.factor) << c.rate << " Hz";
    }
}

// The largest deviation from unity gain, in dB, of any phase at any frequency up to `top` Hz.
double worstRippleDb(int rate, double top) {
    const int factor = truePeakOversampling(rate);
    double worst = 0.0;
    for (int p = 1; p < factor; ++p) {
        const std::vector<double> weights = truePeakPhase(factor, p);
        for (double f = 10.0; f <= top; f += 10.0) {
            const double w = 2.0 * std::numbers::pi * f / rate;
            std::complex<double> gain = 0.0;
            for (std::size_t k = 0; k < weights.size(); ++k) {
                gain += weights[k] * std::polar(1.0, -w * static_cast<double>(k));
            }
            worst = std::max(worst, std::abs(20.0 * std::log10(std::abs(gain))));
        }
    }
    return worst;
}

TEST(TruePeakFilter, EveryPhaseKeepsASineWithinATenthOfADecibelUpTo20kHz) {
    for (int rate : {44100, 48000, 88200, 96000}) {
        const double ripple = worstRippleDb(rate, 20000.0);
        std::cout << "ripple up to 20 kHz at " << rate << " Hz: " << ripple << " dB\n";
        EXPECT_LT(ripple, 0.1) << rate << " Hz";
    }
}

} // namespace
