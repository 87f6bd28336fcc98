// Pink noise bursts: repeatable, peak exactly at the level, and pink.
#include "tools/walk/PinkNoise.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <ostream>
#include <vector>

namespace {

// Takes absolute values so that a negative extreme counts too; an empty vector gives 0.
float peakOf(const std::vector<float>& samples) {
    float peak = 0.0f;
    for (float s : samples) {
        peak = std::max(peak, std::fabs(s));
    }
    return peak;
}

TEST(PinkNoise, SameSeedGivesTheSameSamplesAndAnotherSeedOthers) {
    const auto a = pinkNoiseBurst(4096, 0.25f);
    EXPECT_EQ(a, pinkNoiseBurst(4096, 0.25f));
    const auto other = pinkNoiseBurst(4096, 0.25f, PinkNoise::kDefaultSeed + 1);
    int same = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // A few equal samples may occur by chance, so up to 9 of the 4096 are tolerated.
        same += a[i] == other[i] ? 1 : 0;
    }
    EXPECT_LT(same, 10);
}

struct PeakCase {
    std::size_t frames;
    float levelDb;
};

void PrintTo(const PeakCase& c, std::ostream* os) {
    *os << c.frames << " frames at " << c.levelDb << " dB";
}

class PinkNoisePeak : public testing::TestWithParam<PeakCase> {};

TEST_P(PinkNoisePeak, IsExactlyTheRequestedLevel) {
    const PeakCase& c = GetParam();
    // Decibels to amplitude: -12 dB gives about 0.251, and 0 dB gives exactly 1.
    const float peak = std::pow(10.0f, c.levelDb / 20.0f);
    const auto burst = pinkNoiseBurst(c.frames, peak);
    ASSERT_EQ(burst.size(), c.frames);
    // Exact equality on purpose: a peak that is off by one rounding step fails.
    EXPECT_EQ(peakOf(burst), peak);
    const auto above =
        std::count_if(burst.begin(), burst.end(), [&](float s) { return std::fabs(s) > peak; });
    EXPECT_EQ(above, 0);
}

// Bursts of one and two frames are the edge cases, where a single sample has to carry the whole
// peak.
INSTANTIATE_TEST_SUITE_P(Table, PinkNoisePeak,
                         testing::Values(PeakCase{1, -12.0f}, PeakCase{2, -12.0f}, PeakCase{12000, -12.0f},
                                         PeakCase{24000, 0.0f}, PeakCase{48000, -30.0f},
                                         PeakCase{4800, -96.0f}));

// In-place radix-2 transform; the size must be a power of two.
void fft(std::vector<std::complex<double>>& x) {
    const std::size_t n = x.size();
    // Puts the input in bit-reversed order, with j counting upwards from the top bit. For n = 8, i
    // = 1 pairs with j = 4 and i = 3 with j = 6; the test i < j keeps a pair from being swapped
    // back when i reaches 4.
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) {
            j ^= bit;
        }
        j ^= bit;
        if (i < j) {
            std::swap(x[i], x[j]);
        }
    }
    // Joins neighbouring transforms of len / 2 points into one of len points. The result is not
    // scaled by 1/n, which shifts all densities by the same number of decibels and cancels in
    // their differences.
    for (std::size_t len = 2; len <= n; len <<= 1) {
        const std::complex<double> step = std::polar(1.0, -2.0 * std::numbers::pi / static_cast<double>(len));
        for (std::size_t i = 0; i < n; i += len) {
            std::complex<double> w = 1.0;
            for (std::size_t k = 0; k < len / 2; ++k, w *= step) {
                const auto u = x[i + k];
                const auto v = x[i + k + len / 2] * w;
                x[i + k] = u + v;
                x[i + k + len / 2] = u - v;
            }
        }
    }
}

// The mean power per frequency bin in each octave from 93.75 Hz up, at 48 kHz, averaged over
// Hann-windowed segments.
std::vector<double> octaveDensitiesDb(const std::vector<float>& samples) {
    constexpr std::size_t kSegment = 8192;
    constexpr double kBinHz = 48000.0 / kSegment;
    std::vector<double> power(kSegment / 2, 0.0);
    // Segments overlap by half, so 131072 samples give 31 of them. Fewer than 8192 samples would
    // give none, and the logarithm below would then be taken of zero.
    for (std::size_t start = 0; start + kSegment <= samples.size(); start += kSegment / 2) {
        std::vector<std::complex<double>> x(kSegment);
        for (std::size_t i = 0; i < kSegment; ++i) {
            // The window fades each segment to zero at its start and end, which limits how much of
            // the strong low bins leaks into the weaker high ones.
            const double hann =
                0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(i) / kSegment);
            x[i] = samples[start + i] * hann;
        }
        fft(x);
        for (std::size_t k = 0; k < power.size(); ++k) {
            power[k] += std::norm(x[k]);
        }
    }
    std::vector<double> densities;
    // The last octave starts at 6000 Hz: the next would end at 24000 Hz, above the limit of 22800
    // Hz. That makes seven octaves.
    for (double low = 93.75; 2 * low <= 24000.0 * 0.95; low *= 2) {
        double sum = 0.0;
        int bins = 0;
        // A bin is 5.859375 Hz wide, so the first octave covers bins 16 to 31 and the next 32 to
        // 63, with none shared.
        for (auto k = static_cast<std::size_t>(low / kBinHz); k < static_cast<std::size_t>(2 * low / kBinHz);
             ++k) {
            sum += power[k];
            ++bins;
        }
        // Divides by the bin count because pink noise has equal power in each octave: the plain
        // sum would stay level, while the mean halves as the bins double.
        densities.push_back(10.0 * std::log10(sum / bins));
    }
    return densities;
}

TEST(PinkNoise, SpectrumFallsAboutThreeDecibelsPerOctave) {
    const auto densities = octaveDensitiesDb(pinkNoiseBurst(1 << 17, 0.5f));
    ASSERT_GE(densities.size(), 6u); // 93.75 Hz .. 12 kHz
    for (std::size_t i = 1; i < densities.size(); ++i) {
        // White noise would give 0 dB, brown noise -6 dB.
        EXPECT_NEAR(densities[i] - densities[i - 1], -3.01, 1.0) << "octave " << i;
    }
}

} // namespace
