// Runs a block longer than a composite's internal buffers as consecutive slices that fit in them.
#pragma once

#include <algorithm>
#include <memory>

class BlockSlicer {
public:
    // For a composite of `inputs` inputs and `outputs` outputs whose buffers hold `frames` frames.
    BlockSlicer(int inputs, int outputs, int frames)
        : fInputs(inputs), fOutputs(outputs), fFrames(usableFrames(frames)),
          fSliceInputs(std::make_unique<float*[]>(inputs)),
          fSliceOutputs(std::make_unique<float*[]>(outputs)) {}

    // The slice length for buffers asked to hold `frames` frames: buffers of no frames cannot take
    // a slice, so they are made one frame long.
    static int usableFrames(int frames) { return std::max(1, frames); }

    // Calls computeSlice(frames, inputs, outputs) once for a block that fits, otherwise once per
    // slice of at most the buffer length, in order, with the channel pointers moved to the slice.
    // Audio thread: allocates nothing, locks nothing, makes no system call.
    template <typename ComputeSlice>
    void run(int count, float** inputs, float** outputs, ComputeSlice&& computeSlice) {
        if (count <= fFrames) {
            computeSlice(count, inputs, outputs);
            return;
        }
        // Stepping by the slice just computed keeps offset at most count: a fixed step past the
        // last slice would overflow for counts near INT_MAX.
        for (int offset = 0, frames = 0; offset < count; offset += frames) {
            frames = std::min(fFrames, count - offset);
            for (int n = 0; n < fInputs; ++n) {
                fSliceInputs[n] = inputs[n] + offset;
            }
            for (int n = 0; n < fOutputs; ++n) {
                fSliceOutputs[n] = outputs[n] + offset;
            }
            computeSlice(frames, fSliceInputs.get(), fSliceOutputs.get());
        }
    }

private:
    int fInputs;
    int fOutputs;
    int fFrames;
    std::unique_ptr<float*[]> fSliceInputs;
    std::unique_ptr<float*[]> fSliceOutputs;
};
