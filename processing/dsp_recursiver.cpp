/*
 * Computes two processors in a loop, one frame per step, through buffers one float long. Each step
 * gathers A's inputs from B's last outputs and the caller's channels, runs A, hands its outputs to
 * the caller and to B, then runs B. What B leaves in fSecondOut carries the loop from one compute
 * call to the next, so init, instanceInit and instanceClear zero it after the base class has done
 * its part.
 */
#include "processing/dsp_recursiver.h"

#include <algorithm>

dsp_recursiver::dsp_recursiver(dsp* first, dsp* second)
    : dsp_binary_combiner(first, second), fFirstIn(allocateChannels(fFirst->getNumInputs(), 1)),
      fFirstOut(allocateChannels(fFirst->getNumOutputs(), 1)),
      fSecondIn(allocateChannels(fSecond->getNumInputs(), 1)),
      fSecondOut(allocateChannels(fSecond->getNumOutputs(), 1)), fFirstInputs(fFirst->getNumInputs()),
      fFirstOutputs(fFirst->getNumOutputs()), fSecondInputs(fSecond->getNumInputs()),
      fSecondOutputs(fSecond->getNumOutputs()) {}

dsp_recursiver::~dsp_recursiver() {
    deleteChannels(fFirstIn, fFirstInputs);
    deleteChannels(fFirstOut, fFirstOutputs);
    deleteChannels(fSecondIn, fSecondInputs);
    deleteChannels(fSecondOut, fSecondOutputs);
}

dsp* dsp_recursiver::clone() {
    return new dsp_recursiver(fFirst->clone(), fSecond->clone());
}

void dsp_recursiver::init(int sample_rate) {
    dsp_binary_combiner::init(sample_rate);
    clearFeedback();
}

void dsp_recursiver::instanceInit(int sample_rate) {
    dsp_binary_combiner::instanceInit(sample_rate);
    clearFeedback();
}

void dsp_recursiver::instanceClear() {
    dsp_binary_combiner::instanceClear();
    clearFeedback();
}

void dsp_recursiver::clearFeedback() {
    for (int n = 0; n < fSecondOutputs; ++n) {
        fSecondOut[n][0] = 0.0f;
    }
}

void dsp_recursiver::compute(int count, float** inputs, float** outputs) {
    // Audio thread: allocates nothing, locks nothing, makes no system call.
    // Only the creation function checks the counts; the bounds keep every copy inside the buffers
    // (and leave unfed channels at 0) for a composite built directly from processors that do not fit.
    const int fedBack = std::min(fSecondOutputs, fFirstInputs);
    // With three A inputs and one B output, fedBack is 1 and ownInputs is 2: A's input 0 takes the
    // feedback, its inputs 1 and 2 the caller's channels 0 and 1.
    const int ownInputs = fFirstInputs - fedBack;
    const int looped = std::min(fSecondInputs, fFirstOutputs);
    for (int f = 0; f < count; ++f) {
        for (int n = 0; n < fedBack; ++n) {
            fFirstIn[n][0] = fSecondOut[n][0];
        }
        for (int n = 0; n < ownInputs; ++n) {
            fFirstIn[fedBack + n][0] = inputs[n][f];
        }
        fFirst->compute(1, fFirstIn, fFirstOut);
        // The caller's inputs for frame f have all been read by now, so an output array may also
        // be an input array.
        for (int n = 0; n < fFirstOutputs; ++n) {
            outputs[n][f] = fFirstOut[n][0];
        }
        for (int n = 0; n < looped; ++n) {
            fSecondIn[n][0] = fFirstOut[n][0];
        }
        // Runs last, since A has to read the previous frame's result first.
        fSecond->compute(1, fSecondIn, fSecondOut);
    }
}
