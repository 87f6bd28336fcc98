#include "tools/walk/PinkNoise.h"

#include <cmath>

namespace {

// The slowest section's pole is 0.99886, a time constant of about 900 samples: ten of them leave
// no trace of the all-zero start.
constexpr int kWarmUpSamples = 9000;

} // namespace

PinkNoise::PinkNoise(std::uint64_t seed) : fState(seed) {
    for (int i = 0; i < kWarmUpSamples; ++i) {
        next();
    }
}

// SplitMix64, written out so that a seed gives the same samples with every standard library.
float PinkNoise::white() {
    std::uint64_t z = (fState += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    z ^= z >> 31;
    // The top 24 bits, exact in a float: uniform on [-1, 1).
    return static_cast<float>(z >> 40) * (2.0f / 16777216.0f) - 1.0f;
}

float PinkNoise::next() {
    const float w = white();
    fB0 = 0.99886f * fB0 + w * 0.0555179f;
    fB1 = 0.99332f * fB1 + w * 0.0750759f;
    fB2 = 0.96900f * fB2 + w * 0.1538520f;
    fB3 = 0.86650f * fB3 + w * 0.3104856f;
    fB4 = 0.55000f * fB4 + w * 0.5329522f;
    fB5 = -0.7616f * fB5 - w * 0.0168980f;
    const float pink = fB0 + fB1 + fB2 + fB3 + fB4 + fB5 + fB6 + w * 0.5362f;
    fB6 = w * 0.115926f;
    return pink;
}

std::vector<float> pinkNoiseBurst(std::size_t frames, float peak, std::uint64_t seed) {
    PinkNoise noise(seed);
    std::vector<double> raw(frames);
    std::size_t loudest = 0;
    for (std::size_t i = 0; i < frames; ++i) {
        raw[i] = noise.next();
        if (std::fabs(raw[i]) > std::fabs(raw[loudest])) {
            loudest = i;
        }
    }
    std::vector<float> burst(frames);
    if (frames == 0 || raw[loudest] == 0.0) {
        return burst;
    }
    // Scaling by a positive factor and rounding to float both keep the order of magnitudes, so no
    // sample ends above the loudest; that one is set to the level itself, free of rounding.
    const double scale = static_cast<double>(peak) / std::fabs(raw[loudest]);
    for (std::size_t i = 0; i < frames; ++i) {
        burst[i] = static_cast<float>(raw[i] * scale);
    }
    burst[loudest] = std::copysign(peak, static_cast<float>(raw[loudest]));
    return burst;
}
