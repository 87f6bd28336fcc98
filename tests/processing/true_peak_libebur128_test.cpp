// The true peak against the reference library's true-peak mode on the same samples: the overshoot of
// full-scale pairs and alternations, and of band-limited noise peaking at -3 dBFS.
#include "TruePeakSignals.h"

#include <ebur128.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace {

double libraryTruePeakDb(const Signal& s, int rate) {
    struct Destroy {
        void operator()(ebur128_state* state) const { ebur128_destroy(&state); }
    };
    std::unique_ptr<ebur128_state, Destroy> state(
        ebur128_init(1, static_cast<unsigned>(rate), EBUR128_MODE_TRUE_PEAK));
    EXPECT_EQ(ebur128_add_frames_float(state.get(), s.data(), s.size()), EBUR128_SUCCESS);
    double peak = 0.0;
    EXPECT_EQ(ebur128_true_peak(state.get(), 0, &peak), EBUR128_SUCCESS);
    return 20.0 * std::log10(peak);
}

// Sines of random frequencies up to 18 kHz and random phases, faded in so that neither meter reads
// a step at the start, scaled so that the loudest sample is at -3 dBFS.
Signal bandLimitedNoise(int rate, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> frequency(50.0, 18000.0), phase(0.0, 2.0 * std::numbers::pi);
    const int frames = 16384;
    std::vector<double> sum(frames, 0.0);
    for (int k = 0; k < 64; ++k) {
        const double w = 2.0 * std::numbers::pi * frequency(random) / rate;
        const double p = phase(random);
        for (int i = 0; i < frames; ++i) {
            const double fade = i < 512 ? 0.5 - 0.5 * std::cos(std::numbers::pi * i / 512.0) : 1.0;
            sum[i] += fade * std::sin(w * i + p);
        }
    }
    double peak = 0.0;
    for (double x : sum) {
        peak = std::max(peak, std::abs(x));
    }
    const double scale = std::pow(10.0, -3.0 / 20.0) / peak;
    Signal s(frames);
    for (int i = 0; i < frames; ++i) {
        s[i] = static_cast<float>(sum[i] * scale);
    }
    return s;
}

TEST(TruePeakAgainstLibebur128, FullScalePairsReadAlike) {
    for (int rate : {44100, 48000, 96000}) {
        for (const std::vector<float>& pair : {std::vector<float>{1, 1}, std::vector<float>{1, -1}}) {
            const Signal s = inSilence(pair, 300);
            EXPECT_NEAR(truePeakDb(s, rate, bestMeterPath()), libraryTruePeakDb(s, rate), 0.5)
                << "pair " << pair[0] << ", " << pair[1] << " at " << rate << " Hz";
        }
    }
}

TEST(TruePeakAgainstLibebur128, AlternationsReadBetweenTheLibraryAndTheIdealReconstruction) {
    // Runs of alternating samples carry most of their energy near half the rate, which the library's
    // interpolator takes off more than ours, flat to 20 kHz: it reads them lower, the ideal
    // reconstruction higher still for the longer runs, ours in between.
    const std::vector<std::vector<float>> runs = {
        {1, -1, 1},
        {1, -1, 1, -1},
        {1, -1, 1, -1, 1, -1, 1, -1},
        {1, -1, 1, -1, 1, -1, 1, -1, 1, -1, 1, -1, 1, -1, 1, -1},
    };
    for (int rate : {44100, 48000, 96000}) {
        for (const std::vector<float>& run : runs) {
            const Signal s = inSilence(run, 300);
            const double ours = truePeakDb(s, rate, bestMeterPath());
            const std::string name =
                "run of " + std::to_string(run.size()) + " at " + std::to_string(rate) + " Hz";
            EXPECT_GE(ours, libraryTruePeakDb(s, rate)) << name;
            EXPECT_LE(ours, reconstructedPeakDb(run) + 0.3) << name;
        }
    }
}

TEST(TruePeakAgainstLibebur128, BandLimitedNoiseAtMinus3dBfsReadsAlike) {
    for (int rate : {44100, 48000, 96000}) {
        for (unsigned seed : {1u, 2u, 3u}) {
            const Signal s = bandLimitedNoise(rate, seed);
            ASSERT_NEAR(samplePeakDb(s), -3.0, 1e-3);
            const double ours = truePeakDb(s, rate, bestMeterPath());
            EXPECT_NEAR(ours, libraryTruePeakDb(s, rate), 0.3) << "seed " << seed << " at " << rate << " Hz";
        }
    }
}

} // namespace
