// Separate input and output buffers for a 64-channel processor, with the pointer arrays compute takes.
#pragma once

#include <vector>

struct ChannelBuffers {
    std::vector<std::vector<float>> in, out;
    std::vector<float*> inPtr, outPtr;

    ChannelBuffers(int channels, int frames, float fill = 0.0f)
        : in(channels, std::vector<float>(frames, fill)), out(channels, std::vector<float>(frames, 1.0f)),
          inPtr(channels), outPtr(channels) {
        for (int n = 0; n < channels; ++n) {
            inPtr[n] = in[n].data();
            outPtr[n] = out[n].data();
        }
    }
    float** inputs() { return inPtr.data(); }
    float** outputs() { return outPtr.data(); }
    int frames() const { return static_cast<int>(in.front().size()); }
};
