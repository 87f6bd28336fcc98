#include "JackLikeBuffers.h"

#include <cmath>
#include <cstdint>
#include <random>

namespace {

// Port buffers sit one after another in one segment with a little room between them, 32-byte
// aligned but not a power of two apart (which would put every channel on the same cache sets).
constexpr std::size_t kGapFloats = 24;
constexpr std::size_t kAlignFloats = 8;

float decibels(float db) {
    return std::pow(10.0f, db / 20.0f);
}

// Channel n's fixed test signal: noise at many levels, silence, bursts, clicks, a sine, signals
// below the -70 dB floor and overloads above the +10 dB cap, so that no single branch dominates.
void fill(float* out, int frames, int n, std::mt19937& random) {
    std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
    const float level = decibels(-3.0f - 1.5f * static_cast<float>(n)); // -3 .. -97.5 dB
    for (int i = 0; i < frames; ++i) {
        float x = 0.0f;
        switch (n % 8) {
        case 0:
        case 7:
            x = level * noise(random);
            break;
        case 1:
            break; // silence
        case 2:
            x = ((i + 7 * n) / 53) % 3 == 0 ? 0.5f * noise(random) : 0.0f; // bursts
            break;
        case 3:
            x = (i + 13 * n) % 97 == 0 ? 0.9f : 0.0f; // clicks
            break;
        case 4:
            x = decibels(-90.0f) * noise(random); // below the floor
            break;
        case 5:
            x = level * std::sin(0.001f * static_cast<float>((n + 1) * i));
            break;
        case 6:
            x = 4.0f * noise(random); // overloads above the cap
            break;
        }
        out[i] = x;
    }
}

} // namespace

JackLikeBuffers::JackLikeBuffers(int frames)
    : fFrames(frames), fArena(2 * kChannels * (static_cast<std::size_t>(frames) + kGapFloats) + kAlignFloats),
      fInputs(kChannels), fOutputs(kChannels) {
    const std::size_t stride = static_cast<std::size_t>(frames) + kGapFloats;
    const auto address = reinterpret_cast<std::uintptr_t>(fArena.data());
    float* base = fArena.data() + (((32 - address % 32) % 32) / sizeof(float));
    std::mt19937 random(20260101);
    for (int n = 0; n < kChannels; ++n) {
        fInputs[n] = base + static_cast<std::size_t>(n) * stride;
        fOutputs[n] = base + static_cast<std::size_t>(kChannels + n) * stride;
        fill(fInputs[n], frames, n, random);
    }
}
