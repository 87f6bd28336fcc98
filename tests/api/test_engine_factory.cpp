// Test-only: engine handles for the flat functions that need no JACK server, unlike create's.
#include "api/MorvaPolyEngine.h"

#include "poly/SineSynth.h"

extern "C" __attribute__((visibility("default"))) MorvaPolyEngine* createTestEngine() {
    return new MorvaPolyEngine(nullptr, nullptr, nullptr);
}

// A polyphonic engine of four SineSynth voices.
extern "C" __attribute__((visibility("default"))) MorvaPolyEngine* createTestSynthEngine() {
    return new MorvaPolyEngine(new SineSynth(4), nullptr, nullptr);
}
