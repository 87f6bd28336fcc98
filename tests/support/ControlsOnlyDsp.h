// Base of the tests' own processors that only describe controls and metadata: nothing to
// initialise or clear, at a fixed sample rate.
#pragma once

#include "processing/dsp.h"

class ControlsOnlyDsp : public dsp {
public:
    explicit ControlsOnlyDsp(int sampleRate = 48000) : fRate(sampleRate) {}

    int getSampleRate() override { return fRate; }
    void init(int) override {}
    void instanceInit(int) override {}
    void instanceConstants(int) override {}
    void instanceResetUserInterface() override {}
    void instanceClear() override {}

private:
    int fRate;
};
