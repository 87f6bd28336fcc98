// Pink noise: white noise from a seeded generator through a fixed filter, the same for the same seed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Kellet's refined filter: seven first-order sections whose sum falls 3 dB per octave within a
// fraction of a dB from about 10 Hz up, at 44.1 and 48 kHz alike.
class PinkNoise {
public:
    static constexpr std::uint64_t kDefaultSeed = 0x64d0'6e57'a1c0'ffeeULL;

    // Runs the filter past its start-up transient, so that the first sample is already pink.
    explicit PinkNoise(std::uint64_t seed = kDefaultSeed);

    // The next sample, unscaled (its magnitude stays well under 10).
    float next();

private:
    float white();

    std::uint64_t fState;
    float fB0 = 0.0f, fB1 = 0.0f, fB2 = 0.0f, fB3 = 0.0f, fB4 = 0.0f, fB5 = 0.0f, fB6 = 0.0f;
};

// `frames` samples of pink noise whose largest magnitude is exactly `peak` (a linear gain).
std::vector<float> pinkNoiseBurst(std::size_t frames, float peak,
                                  std::uint64_t seed = PinkNoise::kDefaultSeed);
