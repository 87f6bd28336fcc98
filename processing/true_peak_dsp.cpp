#include "processing/true_peak_dsp.h"

#include "processing/HighestMagnitudes.h"
#include "processing/TruePeakKernels.h"

#include <algorithm>
#include <limits>

namespace {

int groupsOf(int channels) {
    return (std::max(0, channels) + kTruePeakLanes - 1) / kTruePeakLanes;
}

} // namespace

true_peak_dsp::true_peak_dsp(dsp* wrapped)
    : decorator_dsp(wrapped), fChannels(std::max(0, wrapped->getNumInputs())), fGroups(groupsOf(fChannels)),
      fHistory(
          std::make_unique<float[]>(static_cast<std::size_t>(fGroups) * kTruePeakHistory * kTruePeakLanes)),
      fHold(std::make_unique<float[]>(static_cast<std::size_t>(fGroups) * kTruePeakLanes)),
      fBlockPeaks(std::make_unique<float[]>(static_cast<std::size_t>(fGroups) * kTruePeakLanes)),
      fScratch(std::make_unique<float[]>(kTruePeakScratchFloats)),
      fSilence(std::make_unique<float[]>(kTruePeakSliceFrames)),
      fGroupInputs(std::make_unique<const float*[]>(kTruePeakLanes)),
      fHighest(std::make_unique<std::atomic<float>[]>(static_cast<std::size_t>(fChannels))) {
    designFilter(0);
    clearState();
}

void true_peak_dsp::init(int sample_rate) {
    fWrapped->init(sample_rate);
    designFilter(sample_rate);
    clearState();
}

void true_peak_dsp::instanceInit(int sample_rate) {
    fWrapped->instanceInit(sample_rate);
    designFilter(sample_rate);
    clearState();
}

void true_peak_dsp::instanceConstants(int sample_rate) {
    fWrapped->instanceConstants(sample_rate);
    designFilter(sample_rate);
}

void true_peak_dsp::instanceClear() {
    fWrapped->instanceClear();
    clearState();
}

void true_peak_dsp::designFilter(int sample_rate) {
    fFilter = makeTruePeakFilter(sample_rate);
}

void true_peak_dsp::clearState() {
    std::fill_n(fHistory.get(), static_cast<std::size_t>(fGroups) * kTruePeakHistory * kTruePeakLanes, 0.0f);
    // What came before the start is unknown: the values between the samples count once the filter
    // holds only samples from after it, so that a signal already loud at the start reads no step.
    std::fill_n(fHold.get(), static_cast<std::size_t>(fGroups) * kTruePeakLanes,
                static_cast<float>(kTruePeakTaps));
    for (int n = 0; n < fChannels; ++n) {
        fHighest[n].store(0.0f, std::memory_order_relaxed);
    }
}

void true_peak_dsp::compute(int count, float** inputs, float** outputs) {
    // Audio thread: no allocation, no lock, no system call.
    measure(count, inputs, bestMeterPath());
    fWrapped->compute(count, inputs, outputs);
}

void true_peak_dsp::compute(double date_usec, int count, float** inputs, float** outputs) {
    // Audio thread: no allocation, no lock, no system call.
    measure(count, inputs, bestMeterPath());
    fWrapped->compute(date_usec, count, inputs, outputs);
}

void true_peak_dsp::measure(int count, const float* const* inputs, MeterPath path) {
    // Audio thread: no allocation, no lock, no system call.
    const TruePeakSliceKernel slice = truePeakSliceKernel(path);
    std::fill_n(fBlockPeaks.get(), static_cast<std::size_t>(fGroups) * kTruePeakLanes, 0.0f);
    // Stepping by the slice just computed: a fixed step past the last one overflows near INT_MAX.
    for (int offset = 0, frames = 0; offset < count; offset += frames) {
        frames = std::min(kTruePeakSliceFrames, count - offset);
        for (int group = 0; group < fGroups; ++group) {
            for (int c = 0; c < kTruePeakLanes; ++c) {
                const int channel = group * kTruePeakLanes + c;
                fGroupInputs[c] = channel < fChannels ? inputs[channel] + offset : fSilence.get();
            }
            const int lanes = group * kTruePeakLanes;
            slice(fGroupInputs.get(), 0, frames, fFilter.factor, fFilter.folded.data(),
                  fHistory.get() + static_cast<std::size_t>(group) * kTruePeakHistory * kTruePeakLanes,
                  fHold.get() + lanes, fBlockPeaks.get() + lanes, fScratch.get());
        }
    }
    raiseHighestMagnitudes(fHighest.get(), fBlockPeaks.get(), fChannels);
}

float true_peak_dsp::takeHighestDb(int channel) {
    if (static_cast<unsigned>(channel) >= static_cast<unsigned>(fChannels)) {
        return std::numeric_limits<float>::quiet_NaN(); // no such channel, no level
    }
    return takeHighestMagnitudeDb(fHighest[channel]);
}
