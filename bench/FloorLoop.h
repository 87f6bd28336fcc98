// The least any meter must do per block: read every input sample and write every output zero.
#pragma once

// Widest loop the processor runs (AVX2 where the meter uses AVX2, else SSE2 or plain C++), four
// registers per step like the meter's kernels. Returns the bits it read, so that the reads stay.
unsigned floorLoop(float* const* inputs, float* const* outputs, int channels, int frames);
