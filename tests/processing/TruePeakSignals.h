// Signals and a harness for the true-peak tests: a processor with any number of inputs, measured on
// every kernel path in blocks of a chosen length.
#pragma once

#include "processing/MeterKernels.h"
#include "processing/true_peak_dsp.h"

#include "support/ControlsOnlyDsp.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

// A processor with `inputs` inputs that does nothing: the true peak is all there is to see.
class InputsOnlyDsp : public ControlsOnlyDsp {
public:
    explicit InputsOnlyDsp(int inputs) : fInputs(inputs) {}
    int getNumInputs() override { return fInputs; }
    int getNumOutputs() override { return 0; }
    void buildUserInterface(UI*) override {}
    dsp* clone() override { return new InputsOnlyDsp(fInputs); }
    void metadata(Meta*) override {}
    void compute(int, float**, float**) override {}
    using dsp::compute;

private:
    int fInputs;
};

inline std::vector<MeterPath> supportedPaths() {
    std::vector<MeterPath> paths;
    for (MeterPath path : {MeterPath::Portable, MeterPath::Sse2, MeterPath::Avx2}) {
        if (meterPathSupported(path)) {
            paths.push_back(path);
        }
    }
    return paths;
}

using Signal = std::vector<float>;

// amplitude * sin(2 pi i / period + phase), phase in degrees.
inline Signal sine(int frames, double period, double phaseDegrees, double amplitude) {
    Signal s(frames);
    for (int i = 0; i < frames; ++i) {
        s[i] = static_cast<float>(amplitude * std::sin(2.0 * std::numbers::pi * i / period +
                                                       phaseDegrees * std::numbers::pi / 180.0));
    }
    return s;
}

// `samples` placed after `silence` frames of silence, followed by as much again.
inline Signal inSilence(const std::vector<float>& samples, int silence) {
    Signal s(static_cast<std::size_t>(2 * silence) + samples.size(), 0.0f);
    std::copy(samples.begin(), samples.end(), s.begin() + silence);
    return s;
}

inline double samplePeakDb(const Signal& s) {
    float peak = 0.0f;
    for (float x : s) {
        peak = std::max(peak, std::fabs(x));
    }
    return 20.0 * std::log10(peak);
}

// The peak of the signal that the ideal reconstruction (a sum of sincs) makes of `samples`.
inline double reconstructedPeakDb(const std::vector<float>& samples) {
    double peak = 0.0;
    const double span = static_cast<double>(samples.size());
    for (double t = -8.0; t <= span + 8.0; t += 1.0 / 256.0) {
        double y = 0.0;
        for (std::size_t n = 0; n < samples.size(); ++n) {
            const double x = std::numbers::pi * (t - static_cast<double>(n));
            y += samples[n] * (x == 0.0 ? 1.0 : std::sin(x) / x);
        }
        peak = std::max(peak, std::abs(y));
    }
    return 20.0 * std::log10(peak);
}

// Feeds each channel its signal (all of one length) in blocks of `block` frames.
inline void measureInBlocks(true_peak_dsp& meter, const std::vector<Signal>& channels, int block,
                            MeterPath path) {
    const int frames = static_cast<int>(channels.front().size());
    std::vector<const float*> inputs(channels.size());
    for (int offset = 0; offset < frames; offset += block) {
        for (std::size_t n = 0; n < channels.size(); ++n) {
            inputs[n] = channels[n].data() + offset;
        }
        meter.measure(std::min(block, frames - offset), inputs.data(), path);
    }
}

// The highest true peak of one signal, from a fresh meter at `rate`.
inline float truePeakDb(const Signal& s, int rate, MeterPath path, int block = 256) {
    true_peak_dsp meter(new InputsOnlyDsp(1));
    meter.init(rate);
    measureInBlocks(meter, {s}, block, path);
    return meter.takeHighestDb(0);
}
