// A's outputs spread over B's inputs: A's output i feeds every B input congruent to i modulo A.out.
#pragma once

#include "processing/BlockSlicer.h"
#include "processing/dsp_binary_combiner.h"

#include <memory>

class dsp_splitter : public dsp_binary_combiner {
public:
    // Takes ownership of both; blocks longer than buffer_size frames are computed in slices.
    dsp_splitter(dsp* first, dsp* second, int buffer_size);
    ~dsp_splitter() override;

    int getNumInputs() override { return fFirst->getNumInputs(); }
    int getNumOutputs() override { return fSecond->getNumOutputs(); }
    void buildUserInterface(UI* ui) override { buildUserInterfaceAux(ui, "Splitter"); }
    dsp* clone() override;

    void compute(int count, float** inputs, float** outputs) override;
    using dsp_binary_combiner::compute;

private:
    float** fFirstOut;                   // A's outputs, one buffer each
    std::unique_ptr<float*[]> fSecondIn; // B's inputs, pointing into fFirstOut
    int fFirstOutputs;                   // A.out when built: the number of buffers in fFirstOut
    BlockSlicer fSlicer;
};
