// A's outputs summed into B's inputs: B's input j receives A's outputs j, j + B.in, j + 2 B.in, ...
#pragma once

#include "processing/BlockSlicer.h"
#include "processing/dsp_binary_combiner.h"

#include <memory>

class dsp_merger : public dsp_binary_combiner {
public:
    // Takes ownership of both; blocks longer than buffer_size frames are computed in slices.
    dsp_merger(dsp* first, dsp* second, int buffer_size);
    ~dsp_merger() override;

    int getNumInputs() override { return fFirst->getNumInputs(); }
    int getNumOutputs() override { return fSecond->getNumOutputs(); }
    void buildUserInterface(UI* ui) override { buildUserInterfaceAux(ui, "Merge"); }
    dsp* clone() override;

    void compute(int count, float** inputs, float** outputs) override;
    using dsp_binary_combiner::compute;

private:
    float** fFirstOut;                   // A's outputs, one buffer each; the sums build up in place
    std::unique_ptr<float*[]> fSecondIn; // B's inputs, pointing into fFirstOut
    int fFirstOutputs;                   // A.out when built: the number of buffers in fFirstOut
    int fSecondInputs;                   // B.in when built: the number of slots in fSecondIn
    BlockSlicer fSlicer;
};
