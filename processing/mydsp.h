// The 64-channel peak level meter: instant attack, 80 dB/s linear fall, -70..+10 dB.
#pragma once

#include "controls/RuntimeExport.h"
#include "processing/MeterKernels.h"
#include "processing/dsp.h"

#include <array>
#include <atomic>

// X-macro over the 64 channels, so that the per-channel members keep their plain names
// (fPeak0, fMeter0, fPeak1, ...) in channel order without 128 hand-written declarations.
// The formatter lays this list out differently from run to run, so it is left as written.
// clang-format off
#define MYDSP_FOR_EACH_CHANNEL(X)                                                                            \
    X(0)                                                                                                     \
    X(1) X(2) X(3) X(4) X(5) X(6) X(7) X(8) X(9) X(10) X(11) X(12) X(13) X(14) X(15) X(16) X(17) X(18) X(19) \
        X(20) X(21) X(22) X(23) X(24) X(25) X(26) X(27) X(28) X(29) X(30) X(31) X(32) X(33) X(34) X(35)      \
            X(36) X(37) X(38) X(39) X(40) X(41) X(42) X(43) X(44) X(45) X(46) X(47) X(48) X(49) X(50) X(51)  \
                X(52) X(53) X(54) X(55) X(56) X(57) X(58) X(59) X(60) X(61) X(62) X(63)
// clang-format on

class DOMEGAUGE_API mydsp : public dsp {
public:
    static constexpr int kChannels = kMeterChannels;
    static constexpr float kFloorDb = kMeterFloorDb;
    static constexpr float kCeilingDb = kMeterCapDb;

    // Sets nothing beyond zero: a new or cloned meter reads rate 0 and 0 dB until init.
    mydsp() = default;

    int getNumInputs() override { return kChannels; }
    int getNumOutputs() override { return kChannels; }
    int getInputRate(int channel);
    int getOutputRate(int channel);

    static void classInit(int sample_rate);

    void buildUserInterface(UI* ui) override;
    int getSampleRate() override { return fRate; }
    void init(int sample_rate) override;
    void instanceInit(int sample_rate) override;
    void instanceConstants(int sample_rate) override;
    void instanceResetUserInterface() override {}
    void instanceClear() override;
    dsp* clone() override { return new mydsp(); }
    void metadata(Meta* m) override;

    // Runs computeFast on the fastest path this processor supports.
    void compute(int count, float** inputs, float** outputs) override;
    using dsp::compute;

    // The same levels with one logarithm per channel per slice of up to kMeterSliceFrames frames,
    // on the given kernel path (tests and benchmarks force each one). The meter zones are written
    // once per slice; fPeakN[0] and fPeakN[1] end each block holding its last frame's level.
    // Output buffers may be other channels' input buffers, or in place; partly overlapping
    // buffers are not supported.
    void computeFast(int count, float** inputs, float** outputs, MeterPath path);

    // The straightforward per-frame algorithm, one logarithm per channel per frame.
    void computeReference(int count, float** inputs, float** outputs);

    // The highest level, in dB, that channel N (0..63) reached since the last call: that of its
    // loudest sample, capped at +10 dB; -70 when nothing louder came, NaN for a channel out of
    // range. The zone shows the level only as each block leaves it, so a display that reads it once
    // per frame misses a peak that has fallen by the block's end; this one it cannot miss. One
    // reader: each call starts a new span.
    float takeHighestDb(int channel);

    // Channel N's (0..63) bargraph zone and its two-value peak state.
    float* meterZone(int channel) { return &(this->*kMeterZones[channel]); }
    float* peakState(int channel) { return this->*kPeakStates[channel]; }

private:
    int fRate = 0;
    float fFallStep = 0.0f; // dB of fall per sample

    // Per channel: fPeakN[0] the level of the frame being computed, fPeakN[1] the previous one;
    // fMeterN the bargraph zone, read by other threads.
#define MYDSP_CHANNEL_MEMBERS(N)                                                                             \
    float fPeak##N[2] = {0.0f, 0.0f};                                                                        \
    float fMeter##N = 0.0f;
    MYDSP_FOR_EACH_CHANNEL(MYDSP_CHANNEL_MEMBERS)
#undef MYDSP_CHANNEL_MEMBERS

    // The fast path's own state, after the members above so that their order stays as it is.
    // fFallGains[kMeterSliceFrames - 1 - k] is 10^(-k * fFallStep / 20), the linear factor of a fall
    // over k frames, or 0 where even a capped sample would have fallen below the floor.
    alignas(64) std::array<float, kMeterSliceFrames> fFallGains{};
    // Each channel's level in double precision, so that the fall does not drift from block to block;
    // fPeakN holds it rounded. instanceClear and computeReference keep it in step with fPeakN; a
    // change made to fPeakN through peakState is not seen by computeFast.
    std::array<double, kChannels> fPreciseLevel{};
    // Per channel, the largest capped magnitude since the last takeHighestDb (0: none), raised by the
    // audio thread once a block and swapped for 0 by the reader (HighestMagnitudes.h).
    std::array<std::atomic<float>, kChannels> fHighestMagnitudes{};

    // Sets both values of every fPeakN and every fMeterN to the channel's level.
    void publishLevels(const float* levels);
    // Raises each channel's highest magnitude to the block's loudest.
    void raiseHighest(const float* loudest);

    using PeakState = float (mydsp::*)[2];
    using MeterZone = float mydsp::*;
    static const PeakState kPeakStates[kChannels];
    static const MeterZone kMeterZones[kChannels];
};
