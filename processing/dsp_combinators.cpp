/*
 * Builds a composite from two processors once their channel counts are known to fit. The counts
 * are read from A and B themselves, and a mismatch is reported through the error string before
 * anything is constructed, so a refused pair is untouched. Splitting and merging fall back to a
 * sequencer when the counts are equal, as each output then feeds exactly one input. On success the
 * error string is not written, so callers should test the returned pointer.
 */
#include "processing/dsp_combinators.h"

#include "processing/dsp_merger.h"
#include "processing/dsp_parallelizer.h"
#include "processing/dsp_recursiver.h"
#include "processing/dsp_sequencer.h"
#include "processing/dsp_splitter.h"

using std::to_string;

dsp* createDSPSequencer(dsp* a, dsp* b, std::string& error) {
    // Zero on both sides counts as equal and is accepted, unlike in the splitter and merger.
    if (a->getNumOutputs() != b->getNumInputs()) {
        error = "Connection error int dsp_sequencer : the number of outputs (" +
                to_string(a->getNumOutputs()) + ") of A must be equal to the number of inputs (" +
                to_string(b->getNumInputs()) + ") of B\n";
        return nullptr;
    }
    return new dsp_sequencer(a, b, kCombinerBufferSize);
}

dsp* createDSPParallelize(dsp* a, dsp* b, std::string& /*error*/) {
    return new dsp_parallelizer(a, b, kCombinerBufferSize);
}

dsp* createDSPSplitter(dsp* a, dsp* b, std::string& error) {
    // The counts are checked for zero first, which also keeps the divisibility test from dividing by 0.
    if (a->getNumOutputs() == 0) {
        error = "Connection error in dsp_splitter : the first expression has no outputs\n";
        return nullptr;
    }
    // Needs its own test: 0 is divisible by any count, so the remainder check below would let it
    // through.
    if (b->getNumInputs() == 0) {
        error = "Connection error in dsp_splitter : the second expression has no inputs\n";
        return nullptr;
    }
    // With 2 outputs, 6 inputs pass (6 % 2 = 0) and 5 are refused (5 % 2 = 1).
    if (b->getNumInputs() % a->getNumOutputs() != 0) {
        error = "Connection error in dsp_splitter : the number of outputs (" + to_string(a->getNumOutputs()) +
                ") of the first expression should be a divisor of the number of inputs (" +
                to_string(b->getNumInputs()) + ") of the second expression\n";
        return nullptr;
    }
    if (b->getNumInputs() == a->getNumOutputs()) {
        return new dsp_sequencer(a, b, kCombinerBufferSize);
    }
    return new dsp_splitter(a, b, kCombinerBufferSize);
}

dsp* createDSPMerger(dsp* a, dsp* b, std::string& error) {
    // Zero outputs would pass the remainder test below, as 0 % n is 0; zero inputs, tested next,
    // would make it divide by 0.
    if (a->getNumOutputs() == 0) {
        error = "Connection error in dsp_merger : the first expression has no outputs\n";
        return nullptr;
    }
    if (b->getNumInputs() == 0) {
        error = "Connection error in dsp_merger : the second expression has no inputs\n";
        return nullptr;
    }
    // The operands are the reverse of the splitter's: 6 outputs into 2 inputs pass, while 2 into 4
    // leave 2 and are refused.
    if (a->getNumOutputs() % b->getNumInputs() != 0) {
        error = "Connection error in dsp_merger : the number of outputs (" + to_string(a->getNumOutputs()) +
                ") of the first expression should be a multiple of the number of inputs (" +
                to_string(b->getNumInputs()) + ") of the second expression\n";
        return nullptr;
    }
    if (b->getNumInputs() == a->getNumOutputs()) {
        return new dsp_sequencer(a, b, kCombinerBufferSize);
    }
    return new dsp_merger(a, b, kCombinerBufferSize);
}

dsp* createDSPRecursiver(dsp* a, dsp* b, std::string& error) {
    // Both directions are tested before either is reported, so one call can name both faults. If A
    // has 2 inputs and 1 output and B has 2 inputs and 3 outputs, 1 < 2 and 2 < 3 both hold.
    const bool tooFewOutputs = a->getNumOutputs() < b->getNumInputs();
    const bool tooFewInputs = a->getNumInputs() < b->getNumOutputs();
    if (!tooFewOutputs && !tooFewInputs) {
        return new dsp_recursiver(a, b);
    }
    // Assignment discards any earlier text; the lines below append to this heading.
    error = "Connection error in : dsp_recursiver\n";
    if (tooFewOutputs) {
        error += "The number of outputs " + to_string(a->getNumOutputs()) +
                 " of the first expression should be greater or equal to the number of inputs (" +
                 to_string(b->getNumInputs()) + ") of the second expression\n";
    }
    if (tooFewInputs) {
        error += "The number of inputs " + to_string(a->getNumInputs()) +
                 " of the first expression should be greater or equal to the number of outputs (" +
                 to_string(b->getNumOutputs()) + ") of the second expression\n";
    }
    return nullptr;
}
