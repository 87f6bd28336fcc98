// 64 input and 64 output buffers laid out as a JACK client's port buffers, filled with one fixed
// mixed signal for the level meter benchmark.
#pragma once

#include <cstddef>
#include <vector>

class JackLikeBuffers {
public:
    static constexpr int kChannels = 64;

    explicit JackLikeBuffers(int frames);

    float** inputs() { return fInputs.data(); }
    float** outputs() { return fOutputs.data(); }
    int frames() const { return fFrames; }

private:
    int fFrames;
    std::vector<float> fArena;
    std::vector<float*> fInputs, fOutputs;
};
