// A processor that measures the true peak of another processor's inputs, the level of the signal
// reconstructed between the samples, before that processor computes its block.
#pragma once

#include "controls/RuntimeExport.h"
#include "processing/MeterKernels.h"
#include "processing/TruePeakFilter.h"
#include "processing/decorator_dsp.h"

#include <atomic>
#include <memory>

class DOMEGAUGE_API true_peak_dsp : public decorator_dsp {
public:
    // Takes ownership of `wrapped`, which must not be null, and measures as many channels as it has
    // inputs. Everything else (controls, metadata, outputs) is the wrapped processor's.
    explicit true_peak_dsp(dsp* wrapped);

    void init(int sample_rate) override;
    void instanceInit(int sample_rate) override;
    void instanceConstants(int sample_rate) override;
    void instanceClear() override;
    dsp* clone() override { return new true_peak_dsp(fWrapped->clone()); }

    // Measures the block, then lets the wrapped processor compute it (which may overwrite inputs
    // that are also its outputs: they are read first).
    void compute(int count, float** inputs, float** outputs) override;
    void compute(double date_usec, int count, float** inputs, float** outputs) override;

    // Measures a block of any length on the given kernel path (tests and benchmarks force each one),
    // carrying each channel's filter state over from the block before.
    void measure(int count, const float* const* inputs, MeterPath path);

    // The highest true peak, in dB (dBTP), that channel N reached since the last call, capped at
    // +10 dB; -70 when nothing louder came, NaN for a channel out of range. A value between the
    // samples is counted once the filter has the samples it is made from, a few frames later than
    // the sample itself. One reader: each call starts a new span.
    float takeHighestDb(int channel);

    // How many times the rate of the last instanceConstants is oversampled (1: the samples alone).
    int oversampling() const { return fFilter.factor; }

private:
    void designFilter(int sample_rate);
    void clearState();

    int fChannels;
    int fGroups; // of kTruePeakLanes channels, the last one padded with silence
    TruePeakFilter fFilter;
    // Per group: its window's last samples, row by row; per channel: frames left while its values
    // between the samples are still made from a bad or a missing sample; the block's peak magnitude.
    std::unique_ptr<float[]> fHistory;
    std::unique_ptr<float[]> fHold;
    std::unique_ptr<float[]> fBlockPeaks;
    std::unique_ptr<float[]> fScratch;
    std::unique_ptr<float[]> fSilence;            // the padding channels' input
    std::unique_ptr<const float*[]> fGroupInputs; // one group's inputs for the kernel
    // Per channel, the largest magnitude since the last takeHighestDb (0: none), raised by the audio
    // thread once a block and swapped for 0 by the reader (HighestMagnitudes.h).
    std::unique_ptr<std::atomic<float>[]> fHighest;
};
