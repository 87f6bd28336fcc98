// The base of the processors that join two processors, A and B, into one.
#pragma once

#include "processing/dsp.h"

#include <memory>

// The length, in frames, of the internal buffers of the composites that the creation functions and
// every clone make: the longest slice of a block such a composite computes at once.
inline constexpr int kCombinerBufferSize = 4096;

class dsp_binary_combiner : public dsp {
public:
    // Takes ownership of both processors.
    dsp_binary_combiner(dsp* first, dsp* second);
    // Deletes A, then B.
    ~dsp_binary_combiner() override;

    dsp_binary_combiner(const dsp_binary_combiner&) = delete;
    dsp_binary_combiner& operator=(const dsp_binary_combiner&) = delete;

    // A's rate.
    int getSampleRate() override;

    // Each runs on A, then on B.
    void init(int sample_rate) override;
    void instanceInit(int sample_rate) override;
    void instanceConstants(int sample_rate) override;
    void instanceResetUserInterface() override;
    void instanceClear() override;

    // A's metadata, then B's, to the same visitor.
    void metadata(Meta* m) override;

    using dsp::compute;

protected:
    // A new array of `channels` pointers, each to a new buffer of `frames` floats set to 0.
    static float** allocateChannels(int channels, int frames);
    // Deletes each of the `channels` buffers, then the array.
    static void deleteChannels(float** buffers, int channels);

    // A tab group named after the composite, holding A's description in a "DSP1" box and B's in a
    // "DSP2" box, so that controls of equal labels in A and B get distinct addresses.
    void buildUserInterfaceAux(UI* ui, const char* name);

    std::unique_ptr<dsp> fFirst;  // A
    std::unique_ptr<dsp> fSecond; // B
};
