// A then B: A's output n feeds B's input n.
#pragma once

#include "processing/BlockSlicer.h"
#include "processing/dsp_binary_combiner.h"

class dsp_sequencer : public dsp_binary_combiner {
public:
    // Takes ownership of both; blocks longer than buffer_size frames are computed in slices.
    dsp_sequencer(dsp* first, dsp* second, int buffer_size);
    ~dsp_sequencer() override;

    int getNumInputs() override { return fFirst->getNumInputs(); }
    int getNumOutputs() override { return fSecond->getNumOutputs(); }
    void buildUserInterface(UI* ui) override { buildUserInterfaceAux(ui, "Sequencer"); }
    dsp* clone() override;

    void compute(int count, float** inputs, float** outputs) override;
    using dsp_binary_combiner::compute;

private:
    float** fFirstOut; // A's outputs, one buffer each
    int fFirstOutputs; // A.out when built: the number of buffers in fFirstOut
    BlockSlicer fSlicer;
};
