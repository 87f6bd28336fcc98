#include "processing/dsp_splitter.h"

dsp_splitter::dsp_splitter(dsp* first, dsp* second, int buffer_size)
    : dsp_binary_combiner(first, second),
      fFirstOut(allocateChannels(fFirst->getNumOutputs(), BlockSlicer::usableFrames(buffer_size))),
      fSecondIn(std::make_unique<float*[]>(fSecond->getNumInputs())), fFirstOutputs(fFirst->getNumOutputs()),
      fSlicer(fFirst->getNumInputs(), fSecond->getNumOutputs(), buffer_size) {
    // The routing never changes, so it is set once here rather than in every block. Only the
    // creation function checks the counts: without A outputs, B's inputs stay null.
    if (fFirstOutputs > 0) {
        for (int i = 0; i < fSecond->getNumInputs(); ++i) {
            fSecondIn[i] = fFirstOut[i % fFirstOutputs];
        }
    }
}

dsp_splitter::~dsp_splitter() {
    deleteChannels(fFirstOut, fFirstOutputs);
}

dsp* dsp_splitter::clone() {
    return new dsp_splitter(fFirst->clone(), fSecond->clone(), kCombinerBufferSize);
}

void dsp_splitter::compute(int count, float** inputs, float** outputs) {
    // Audio thread: allocates nothing, locks nothing, makes no system call.
    fSlicer.run(count, inputs, outputs, [this](int frames, float** in, float** out) {
        fFirst->compute(frames, in, fFirstOut);
        fSecond->compute(frames, fSecondIn.get(), out);
    });
}
