// Block kernels of the level meter, one per instruction set, and the run-time choice between them.
#pragma once

// Magnitude limits of a sample's level: 10^(-70/20) (exact bits 0x39A5CB5F, whose 20*log10 is
// exactly -70) and the float nearest 10^(10/20), the +10 dB cap.
inline constexpr float kMeterFloorMagnitude = 0x1.4b96bep-12f;
inline constexpr float kMeterCapMagnitude = 0x1.94c584p+1f;
inline constexpr float kMeterFloorDb = -70.0f;
inline constexpr float kMeterCapDb = 10.0f;

// Channels a kernel processes per call, and the longest slice of frames it takes.
inline constexpr int kMeterChannels = 64;
inline constexpr int kMeterSliceFrames = 1024;

// For a slice of `frames` frames (1..kMeterSliceFrames) starting at `offset`, channel by channel
// (channel N's input read before its output is zeroed, channel N's outputs before channel N+1's
// input): writes zero to every output sample and stores in levelsDb[N] the level, in dB, that the
// slice alone leaves on channel N at its last frame,
//     max over i of 20*log10(clamp(|x_i|, floor, cap) * gains[i]),  clamped to [-70, +10],
// where gains[frames-1] is 1 and gains[i] the linear factor of the fall over frames-1-i frames.
// NaN counts as the floor, infinity as the cap. The floor and the cap read exactly -70 and +10.
// Then it carries each channel across the slice: levels[N] (double, so that the fall does not drift
// from block to block) becomes max(levels[N] - fall, the slice's own level), and levelsDb[N] that
// level rounded to float, where fall is the fall over the whole slice in dB. It also raises
// highest[N] to the largest clamp(|x_i|, floor, cap) of the slice, unweighted (NaN as the floor):
// the magnitude of the loudest sample, which the level reached at that sample's frame however far it
// has fallen by the slice's end.
using MeterSliceKernel = void (*)(float* const* inputs, float* const* outputs, int offset, int frames,
                                  const float* gains, double fall, double* levels, float* levelsDb,
                                  float* highest);

enum class MeterPath {
    Portable, // plain C++, any processor
    Sse2,     // x86-64 baseline
    Avx2,     // x86-64 with AVX2 and FMA
};

// The path's name, for reports: "portable", "sse2" or "avx2".
const char* meterPathName(MeterPath path);

// Whether this build and this processor can run the path.
bool meterPathSupported(MeterPath path);

// The fastest supported path, chosen once when the program is loaded.
MeterPath bestMeterPath();

// The kernel of a supported path (the portable one for an unsupported path).
MeterSliceKernel meterSliceKernel(MeterPath path);

// The kernels of each instruction set, each in its own source file built with its own flags.
void meterSlicePortable(float* const* inputs, float* const* outputs, int offset, int frames,
                        const float* gains, double fall, double* levels, float* levelsDb, float* highest);
void meterSliceSse2(float* const* inputs, float* const* outputs, int offset, int frames, const float* gains,
                    double fall, double* levels, float* levelsDb, float* highest);
void meterSliceAvx2(float* const* inputs, float* const* outputs, int offset, int frames, const float* gains,
                    double fall, double* levels, float* levelsDb, float* highest);
