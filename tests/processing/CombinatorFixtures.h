// Small processors whose outputs show what reached their inputs, and a runner that feeds a processor
// per-channel signals block by block, for the tests of the processor combinators.
#pragma once

#include "processing/dsp.h"
#include "processing/dsp_combinators.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// What the fixtures share: fixed channel counts, a rate, a "name" entry and no controls.
class fixture_dsp : public dsp {
public:
    fixture_dsp(int inputs, int outputs, std::string name)
        : fInputs(inputs), fOutputs(outputs), fName(std::move(name)) {}

    int getNumInputs() override { return fInputs; }
    int getNumOutputs() override { return fOutputs; }
    void buildUserInterface(UI*) override {}
    int getSampleRate() override { return fRate; }
    void init(int sample_rate) override { instanceInit(sample_rate); }
    void instanceInit(int sample_rate) override {
        instanceConstants(sample_rate);
        instanceResetUserInterface();
        instanceClear();
    }
    void instanceConstants(int sample_rate) override { fRate = sample_rate; }
    void instanceResetUserInterface() override {}
    void instanceClear() override {}
    void metadata(Meta* m) override { m->declare("name", fName.c_str()); }

protected:
    int fInputs;
    int fOutputs;
    int fRate = 0;
    std::string fName;
};

// Every channel multiplied by one gain, which is a slider labelled "gain" starting at the given value.
class gain_dsp : public fixture_dsp {
public:
    gain_dsp(int channels, float gain) : fixture_dsp(channels, channels, "gain"), fInit(gain), fGain(gain) {}
    void buildUserInterface(UI* ui) override { ui->addHorizontalSlider("gain", &fGain, fInit, 0, 100, 0.5f); }
    void instanceResetUserInterface() override { fGain = fInit; }
    dsp* clone() override { return new gain_dsp(fInputs, fInit); }
    using fixture_dsp::compute;
    void compute(int count, float** inputs, float** outputs) override {
        for (int n = 0; n < fInputs; ++n) {
            for (int f = 0; f < count; ++f) {
                outputs[n][f] = inputs[n][f] * fGain;
            }
        }
    }

private:
    float fInit;
    float fGain;
};

// Every channel delayed by one frame; the first frame after a clear is 0.
class delay_dsp : public fixture_dsp {
public:
    explicit delay_dsp(int channels) : fixture_dsp(channels, channels, "delay"), fLast(channels, 0.0f) {}
    void instanceClear() override { std::fill(fLast.begin(), fLast.end(), 0.0f); }
    dsp* clone() override { return new delay_dsp(fInputs); }
    using fixture_dsp::compute;
    void compute(int count, float** inputs, float** outputs) override {
        for (int n = 0; n < fInputs; ++n) {
            for (int f = 0; f < count; ++f) {
                const float in = inputs[n][f];
                outputs[n][f] = fLast[n];
                fLast[n] = in;
            }
        }
    }

private:
    std::vector<float> fLast;
};

// Ignores its inputs; output n is values[n] in every frame.
class constant_dsp : public fixture_dsp {
public:
    constant_dsp(int inputs, std::vector<float> values)
        : fixture_dsp(inputs, static_cast<int>(values.size()), "constant"), fValues(std::move(values)) {}
    dsp* clone() override { return new constant_dsp(fInputs, fValues); }
    using fixture_dsp::compute;
    void compute(int count, float**, float** outputs) override {
        for (int n = 0; n < fOutputs; ++n) {
            std::fill(outputs[n], outputs[n] + count, fValues[n]);
        }
    }

private:
    std::vector<float> fValues;
};

// One output, the sum of input n times weights[n]: unequal weights show which input got which signal.
class mix_dsp : public fixture_dsp {
public:
    explicit mix_dsp(std::vector<float> weights)
        : fixture_dsp(static_cast<int>(weights.size()), 1, "mix"), fWeights(std::move(weights)) {}
    dsp* clone() override { return new mix_dsp(fWeights); }
    using fixture_dsp::compute;
    void compute(int count, float** inputs, float** outputs) override {
        for (int f = 0; f < count; ++f) {
            float sum = 0.0f;
            for (int n = 0; n < fInputs; ++n) {
                sum += fWeights[n] * inputs[n][f];
            }
            outputs[0][f] = sum;
        }
    }

private:
    std::vector<float> fWeights;
};

using Signals = std::vector<std::vector<float>>; // [channel][frame]

// Runs `frames` frames of `inputs` through the processor in blocks of at most `block` frames and
// returns its outputs. Output buffers start at a value no fixture writes, so unwritten frames show.
inline Signals runBlocks(dsp& processor, Signals inputs, int frames, int block) {
    constexpr float kUnwritten = -12345.0f;
    Signals outputs(processor.getNumOutputs(), std::vector<float>(frames, kUnwritten));
    std::vector<float*> in(inputs.size()), out(outputs.size());
    for (int offset = 0; offset < frames; offset += block) {
        for (size_t n = 0; n < inputs.size(); ++n) {
            in[n] = inputs[n].data() + offset;
        }
        for (size_t n = 0; n < outputs.size(); ++n) {
            out[n] = outputs[n].data() + offset;
        }
        processor.compute(std::min(block, frames - offset), in.data(), out.data());
    }
    return outputs;
}

// The same, in one block.
inline Signals runOnce(dsp& processor, Signals inputs, int frames) {
    return runBlocks(processor, std::move(inputs), frames, std::max(frames, 1));
}

using CreateComposite = dsp* (*)(dsp* a, dsp* b, std::string& error);

// A composite made by a creation function that is expected to succeed; on failure the test fails
// with the error text, and a null result is returned after A and B are deleted.
inline std::unique_ptr<dsp> compose(CreateComposite create, dsp* a, dsp* b) {
    std::string error;
    dsp* composite = create(a, b, error);
    if (composite == nullptr) {
        ADD_FAILURE() << error;
        delete a;
        delete b;
    }
    return std::unique_ptr<dsp>(composite);
}

// Names parameterised cases after their table entry's name.
template <typename Case>
std::string caseName(const testing::TestParamInfo<Case>& param) {
    return param.param.name;
}
