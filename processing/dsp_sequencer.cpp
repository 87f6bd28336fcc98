/*
 * Chains two processors through buffers it owns: for each slice that fSlicer hands over, the first
 * fills fFirstOut and the second reads it at once.
 */
#include "processing/dsp_sequencer.h"

dsp_sequencer::dsp_sequencer(dsp* first, dsp* second, int buffer_size)
    : dsp_binary_combiner(first, second),
      fFirstOut(allocateChannels(fFirst->getNumOutputs(), BlockSlicer::usableFrames(buffer_size))),
      fFirstOutputs(fFirst->getNumOutputs()),
      fSlicer(fFirst->getNumInputs(), fSecond->getNumOutputs(), buffer_size) {}

dsp_sequencer::~dsp_sequencer() {
    deleteChannels(fFirstOut, fFirstOutputs);
}

dsp* dsp_sequencer::clone() {
    return new dsp_sequencer(fFirst->clone(), fSecond->clone(), kCombinerBufferSize);
}

void dsp_sequencer::compute(int count, float** inputs, float** outputs) {
    // Audio thread: allocates nothing, locks nothing, makes no system call.
    fSlicer.run(count, inputs, outputs, [this](int frames, float** in, float** out) {
        // Has to come before B: the same buffers serve each slice, so until this call they still
        // hold the previous one.
        fFirst->compute(frames, in, fFirstOut);
        fSecond->compute(frames, fFirstOut, out);
    });
}
