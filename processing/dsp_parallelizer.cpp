/*
 * Runs two processors on the same block without copying a sample: the first gets the caller's
 * channel arrays as they are, the second gets slot arrays pointed at the channels that follow.
 */
#include "processing/dsp_parallelizer.h"

dsp_parallelizer::dsp_parallelizer(dsp* first, dsp* second, int /*buffer_size*/)
    : dsp_binary_combiner(first, second), fSecondIn(std::make_unique<float*[]>(fSecond->getNumInputs())),
      fSecondOut(std::make_unique<float*[]>(fSecond->getNumOutputs())), fFirstInputs(fFirst->getNumInputs()),
      fFirstOutputs(fFirst->getNumOutputs()), fSecondInputs(fSecond->getNumInputs()),
      fSecondOutputs(fSecond->getNumOutputs()) {}

dsp* dsp_parallelizer::clone() {
    return new dsp_parallelizer(fFirst->clone(), fSecond->clone(), kCombinerBufferSize);
}

void dsp_parallelizer::compute(int count, float** inputs, float** outputs) {
    // Audio thread: allocates nothing, locks nothing, makes no system call.
    fFirst->compute(count, inputs, outputs);
    for (int i = 0; i < fSecondInputs; ++i) {
        // With two A inputs and three B inputs, B's slots 0, 1 and 2 take inputs[2], inputs[3] and
        // inputs[4]. The caller may pass other arrays next time, so the slots are set again in
        // each call.
        fSecondIn[i] = inputs[fFirstInputs + i];
    }
    for (int i = 0; i < fSecondOutputs; ++i) {
        fSecondOut[i] = outputs[fFirstOutputs + i];
    }
    fSecond->compute(count, fSecondIn.get(), fSecondOut.get());
}
