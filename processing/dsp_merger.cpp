#include "processing/dsp_merger.h"

dsp_merger::dsp_merger(dsp* first, dsp* second, int buffer_size)
    : dsp_binary_combiner(first, second),
      fFirstOut(allocateChannels(fFirst->getNumOutputs(), BlockSlicer::usableFrames(buffer_size))),
      fSecondIn(std::make_unique<float*[]>(fSecond->getNumInputs())), fFirstOutputs(fFirst->getNumOutputs()),
      fSecondInputs(fSecond->getNumInputs()),
      fSlicer(fFirst->getNumInputs(), fSecond->getNumOutputs(), buffer_size) {
    // B's input j always reads A's output buffer j, where the outputs that meet it are added up.
    // Only the creation function checks the counts: a B input without an A output stays null.
    for (int j = 0; j < fSecondInputs && j < fFirstOutputs; ++j) {
        fSecondIn[j] = fFirstOut[j];
    }
}

dsp_merger::~dsp_merger() {
    deleteChannels(fFirstOut, fFirstOutputs);
}

dsp* dsp_merger::clone() {
    return new dsp_merger(fFirst->clone(), fSecond->clone(), kCombinerBufferSize);
}

void dsp_merger::compute(int count, float** inputs, float** outputs) {
    // Audio thread: allocates nothing, locks nothing, makes no system call.
    fSlicer.run(count, inputs, outputs, [this](int frames, float** in, float** out) {
        fFirst->compute(frames, in, fFirstOut);
        if (fSecondInputs > 0) { // a B without inputs takes nothing; only the creation function refuses it
            for (int i = fSecondInputs; i < fFirstOutputs; ++i) {
                float* sum = fFirstOut[i % fSecondInputs];
                const float* added = fFirstOut[i];
                for (int f = 0; f < frames; ++f) {
                    sum[f] += added[f];
                }
            }
        }
        fSecond->compute(frames, fSecondIn.get(), out);
    });
}
