// A and B side by side: A takes the composite's first channels, B the ones after A's.
#pragma once

#include "processing/dsp_binary_combiner.h"

#include <memory>

class dsp_parallelizer : public dsp_binary_combiner {
public:
    // Takes ownership of both. Channels are passed by pointer, so any block length works and the
    // buffer size is not used; it is taken like the other composites' for a uniform construction.
    dsp_parallelizer(dsp* first, dsp* second, int buffer_size);

    int getNumInputs() override { return fFirst->getNumInputs() + fSecond->getNumInputs(); }
    int getNumOutputs() override { return fFirst->getNumOutputs() + fSecond->getNumOutputs(); }
    void buildUserInterface(UI* ui) override { buildUserInterfaceAux(ui, "Parallelizer"); }
    dsp* clone() override;

    void compute(int count, float** inputs, float** outputs) override;
    using dsp_binary_combiner::compute;

private:
    std::unique_ptr<float*[]> fSecondIn;  // B's inputs: the composite's inputs after A's
    std::unique_ptr<float*[]> fSecondOut; // B's outputs: the composite's outputs after A's
    // The counts when built, which size the slot arrays.
    int fFirstInputs;
    int fFirstOutputs;
    int fSecondInputs;
    int fSecondOutputs;
};
