// A with B in a one-frame feedback loop: B reads A's first B.in outputs, and its outputs come back,
// one frame later, as A's first B.out inputs; the composite's inputs fill A's other inputs.
#pragma once

#include "processing/dsp_binary_combiner.h"

class dsp_recursiver : public dsp_binary_combiner {
public:
    // Takes ownership of both. Works one frame at a time, so any block length works.
    dsp_recursiver(dsp* first, dsp* second);
    ~dsp_recursiver() override;

    int getNumInputs() override { return fFirst->getNumInputs() - fSecond->getNumOutputs(); }
    int getNumOutputs() override { return fFirst->getNumOutputs(); }
    void buildUserInterface(UI* ui) override { buildUserInterfaceAux(ui, "Recursiver"); }
    dsp* clone() override;

    // As for any composite, and the loop restarts from silence as well, so that a cleared or
    // reinitialised composite computes what a new one would.
    void init(int sample_rate) override;
    void instanceInit(int sample_rate) override;
    void instanceClear() override;

    void compute(int count, float** inputs, float** outputs) override;
    using dsp_binary_combiner::compute;

private:
    void clearFeedback();

    // One-frame buffers: A's inputs and outputs, B's inputs and outputs.
    float** fFirstIn;
    float** fFirstOut;
    float** fSecondIn;
    float** fSecondOut; // B's output of the previous frame, the only state of the loop itself
    // The counts when built, which size the buffers.
    int fFirstInputs;
    int fFirstOutputs;
    int fSecondInputs;
    int fSecondOutputs;
};
