// Slice kernels of the true-peak meter, one per instruction set, on the meter's own run-time choice
// of path (MeterPath).
#pragma once

#include "processing/MeterKernels.h"
#include "processing/TruePeakFilter.h"

// Channels a kernel call takes (the widest register's lanes; narrower kernels take them in parts),
// the longest slice of frames, and the samples before a slice that its first values need.
inline constexpr int kTruePeakLanes = 8;
inline constexpr int kTruePeakSliceFrames = 256;
inline constexpr int kTruePeakHistory = kTruePeakTaps - 1;
// Floats of the scratch space a kernel call needs: the window, then one validity row per frame.
inline constexpr int kTruePeakScratchFloats = (kTruePeakHistory + 2 * kTruePeakSliceFrames) * kTruePeakLanes;

// One group of kTruePeakLanes channels through a slice of `frames` (1..kTruePeakSliceFrames)
// frames read from inputs[c] + offset. Raises peaks[c] to the largest magnitude of the channel's
// signal at the samples and, oversampled `factor` times (1..kTruePeakMaxFactor) by the weights in
// `folded` (TruePeakFilter), between them. history holds, lane by lane (row k, lane c at
// k * kTruePeakLanes + c), the last kTruePeakHistory samples before the slice, and is left holding
// those before the next one. A sample that is not finite counts as 0, finite ones are bounded to
// the meter's +10 dB cap (a louder one reads the cap either way), and a value between the samples
// counts only when every sample it is made from was finite and came after the start: hold[c] is the
// number of frames, from the slice's first, during which channel c's values between the samples
// are still made from such a sample, kTruePeakTaps after a reset. `scratch` is kTruePeakScratchFloats
// floats of the caller's, aligned to 32 bytes.
using TruePeakSliceKernel = void (*)(const float* const* inputs, int offset, int frames, int factor,
                                     const float* folded, float* history, float* hold, float* peaks,
                                     float* scratch);

// The kernel of a supported path (the portable one for an unsupported path).
TruePeakSliceKernel truePeakSliceKernel(MeterPath path);

void truePeakSlicePortable(const float* const* inputs, int offset, int frames, int factor,
                           const float* folded, float* history, float* hold, float* peaks, float* scratch);
void truePeakSliceSse2(const float* const* inputs, int offset, int frames, int factor, const float* folded,
                       float* history, float* hold, float* peaks, float* scratch);
void truePeakSliceAvx2(const float* const* inputs, int offset, int frames, int factor, const float* folded,
                       float* history, float* hold, float* peaks, float* scratch);
