// Creation functions of the five compositions of two processors, A and B.
//
// Each checks that A's and B's channel counts fit the composition and returns the new composite,
// which then owns A and B; otherwise it returns null with a one-line-per-fault error text, and A
// and B stay with the caller. Nothing is printed.
#pragma once

#include "processing/dsp.h"

#include <string>

// A's outputs into B's inputs, one to one: A.out must equal B.in.
dsp* createDSPSequencer(dsp* a, dsp* b, std::string& error);

// A and B side by side; always succeeds and leaves the error text alone.
dsp* createDSPParallelize(dsp* a, dsp* b, std::string& error);

// A's outputs spread over B's inputs: A.out must divide B.in. A sequencer when they are equal.
dsp* createDSPSplitter(dsp* a, dsp* b, std::string& error);

// A's outputs summed into B's inputs: A.out must be a multiple of B.in. A sequencer when equal.
dsp* createDSPMerger(dsp* a, dsp* b, std::string& error);

// B in a one-frame feedback loop around A: B.in <= A.out and B.out <= A.in.
dsp* createDSPRecursiver(dsp* a, dsp* b, std::string& error);
