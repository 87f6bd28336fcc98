// The true-peak processor: known answers, every kernel against the double-precision reference, blocks
// of any length, the start, bad samples, and what it leaves to the processor it wraps.
#include "processing/mydsp.h"
#include "processing/true_peak_dsp.h"

#include "TruePeakReference.h"
#include "TruePeakSignals.h"
#include "support/ChannelBuffers.h"
#include "support/RecordingUI.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace {

// Feeds computed signals to true_peak_dsp and compares the decibels taken out with known crests, a
// double-precision reference or another run of the same processor. Tests that build the processor
// themselves wrap another one, call init with a rate, pass blocks to measure for a chosen kernel
// path, then call takeHighestDb channel by channel. A take starts a new maximum while the filter
// keeps its past samples, so the position of the takes decides which frames a reading covers. The
// last test goes through compute instead, which also runs the wrapped processor.
constexpr int kFrames = 4096;

struct SineCase {
    // Reaches only the meter: sine() gets its period in samples, so the same samples are measured
    // at each rate.
    int rate;
    double period; // in samples
    // 90 - 180 / period puts the first crest midway between samples 0 and 1: period 6 starts at 60
    // degrees and continues at 120.
    double phaseDegrees;
    double amplitude;
    // The crest's level, 20 * log10(amplitude), not that of the highest sample.
    double expectedDb;
};

// Every sample falls between two crests, at the middle, where the samples read lowest.
const SineCase kSines[] = {
    {48000, 4, 45, 0.5, -6.02},
    {48000, 6, 60, 0.5, -6.02},
    {48000, 8, 67.5, 0.5, -6.02},
    {44100, 4, 45, 0.5, -6.02},
    {44100, 6, 60, 0.5, -6.02},
    {44100, 8, 67.5, 0.5, -6.02},
    {96000, 4, 45, 0.5, -6.02},
    {96000, 6, 60, 0.5, -6.02},
    {96000, 8, 67.5, 0.5, -6.02},
    {48000, 4, 45, std::numbers::sqrt2, 3.01}, // every sample at full scale
    {44100, 4, 45, std::numbers::sqrt2, 3.01},
};

TEST(TruePeak, SinesBetweenTheirSamplesReadTheirCrest) {
    for (MeterPath path : supportedPaths()) {
        for (const SineCase& c : kSines) {
            const Signal s = sine(kFrames, c.period, c.phaseDegrees, c.amplitude);
            const double db = truePeakDb(s, c.rate, path);
            const std::string name = std::string(meterPathName(path)) + " at " + std::to_string(c.rate) +
                                     " Hz, period " + std::to_string(c.period);
            EXPECT_GE(db, c.expectedDb - 0.4) << name;
            EXPECT_LE(db, c.expectedDb + 0.2) << name;
            // Proves that the case needs interpolation. The smallest gap is at period 8, where the
            // samples reach sin(67.5 degrees) = 0.924 of the crest, 0.69 dB below it; at period 4
            // it is 3.01 dB.
            EXPECT_LT(samplePeakDb(s), db - 0.5) << name;
        }
    }
}

TEST(TruePeak, ShortRunsOfFullScaleSamplesOvershootAsReconstructionSays) {
    const std::vector<std::vector<float>> runs = {
        {1, 1},     // a pair: 4/pi, +2.1 dB, half-way between them
        {1, -1, 1}, // alternating runs
        {1, -1, 1, -1}, {1, -1, 1, -1, 1}, {1, -1, 1, -1, 1, -1, 1, -1},
    };
    for (MeterPath path : supportedPaths()) {
        for (const std::vector<float>& run : runs) {
            // Depends on the run alone, so both rates must come to the same value.
            const double expected = reconstructedPeakDb(run);
            for (int rate : {44100, 48000}) {
                EXPECT_NEAR(truePeakDb(inSilence(run, 200), rate, path), expected, 0.3)
                    << meterPathName(path) << ", run of " << run.size() << " at " << rate << " Hz";
            }
        }
    }
}

// 64 channels of different kinds: tones, noise, bursts, bad and huge samples, silence.
std::vector<Signal> mixedChannels(int frames) {
    // A fixed seed makes calls with the same frame count return the same noise, so a failure can
    // be repeated.
    std::mt19937 random(35);
    std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
    std::vector<Signal> channels;
    for (int n = 0; n < 64; ++n) {
        // Periods go from 3 samples to about 51.5 and amplitudes from 0.05 to 1.94, passing full
        // scale at channel 32. Kinds 0 and 7 keep this tone unchanged.
        Signal s = sine(frames, 3.0 + n * 0.77, n * 11.0, 0.05 + n * 0.03);
        for (int i = 0; i < frames; ++i) {
            switch (n % 8) {
            case 1:
                s[i] = noise(random);
                break;
            case 2:
                // Five alternating samples, starting with -1, every 700 frames. With takes every
                // 700 frames, a burst opens the stretch right after a take.
                s[i] = i % 700 < 5 ? (i % 2 ? 1.0f : -1.0f) : 0.0f;
                break;
            case 3:
                // Frame 0 is hit too, so these channels start on a bad sample.
                s[i] += i % 333 == 0 ? std::numeric_limits<float>::quiet_NaN() : 0.0f;
                break;
            case 4:
                s[i] = i % 501 == 7 ? -std::numeric_limits<float>::infinity() : s[i];
                break;
            case 5:
                s[i] = i == 1200 ? 1e30f : s[i];
                break;
            case 6:
                s[i] = 0.0f;
                break;
            default:
                break;
            }
        }
        channels.push_back(std::move(s));
    }
    return channels;
}

TEST(TruePeak, EveryKernelReadsWhatTheDoublePrecisionReferenceReads) {
    const int frames = 3000;
    const std::vector<Signal> channels = mixedChannels(frames);
    const int takeEvery = 700; // takes inside and across blocks
    // These rates bring in the oversampling factors 4, 2, 1, 6 and 16, so the kernels are compared
    // with different numbers of phases.
    for (int rate : {44100, 48000, 96000, 192000, 32000, 11025}) {
        std::vector<std::vector<double>> expected(64);
        for (int n = 0; n < 64; ++n) {
            TruePeakReference reference(rate);
            for (int i = 0; i < frames; ++i) {
                reference.push(channels[n][i]);
                // Takes fall after frames 700, 1400, 2100, 2800 and 3000; the last stretch is only
                // 200 frames long.
                if ((i + 1) % takeEvery == 0 || i + 1 == frames) {
                    expected[n].push_back(reference.takeHighestDb());
                }
            }
        }
        for (MeterPath path : supportedPaths()) {
            true_peak_dsp meter(new mydsp());
            meter.init(rate);
            std::vector<const float*> inputs(64);
            std::vector<std::vector<float>> taken(64);
            for (int offset = 0; offset < frames;) {
                // Ends each block at the next multiple of takeEvery, or at the end of the signal,
                // so that take t covers the same frames as the reference's: offset 700 gives 1400,
                // offset 2800 gives 3000.
                const int next = std::min(frames, (offset / takeEvery + 1) * takeEvery);
                for (int n = 0; n < 64; ++n) {
                    inputs[n] = channels[n].data() + offset;
                }
                meter.measure(next - offset, inputs.data(), path);
                for (int n = 0; n < 64; ++n) {
                    taken[n].push_back(meter.takeHighestDb(n));
                }
                offset = next;
            }
            for (int n = 0; n < 64; ++n) {
                // Stops before the loop below could index past the shorter list.
                ASSERT_EQ(taken[n].size(), expected[n].size());
                for (std::size_t t = 0; t < taken[n].size(); ++t) {
                    EXPECT_NEAR(taken[n][t], expected[n][t], 1e-3)
                        << meterPathName(path) << " at " << rate << " Hz, channel " << n << ", take " << t;
                }
            }
        }
    }
}

TEST(TruePeak, BlocksOfAnyLengthReadTheSameAsOneBlock) {
    const int frames = 2 * 8192;
    const std::vector<Signal> channels = mixedChannels(frames);
    for (MeterPath path : supportedPaths()) {
        true_peak_dsp whole(new mydsp());
        whole.init(48000);
        measureInBlocks(whole, channels, frames, path);
        std::vector<float> expected(64);
        for (int n = 0; n < 64; ++n) {
            expected[n] = whole.takeHighestDb(n);
        }
        // Blocks of 1 leave the filter dependent on samples kept from earlier calls; 255 to 257
        // lie around a power of two. Some lengths leave a short last block: 1000 goes 16 times
        // into 16384 and leaves 384.
        for (int block : {1, 3, 64, 255, 256, 257, 1000, 8192}) {
            true_peak_dsp meter(new mydsp());
            meter.init(48000);
            measureInBlocks(meter, channels, block, path);
            for (int n = 0; n < 64; ++n) {
                // Exact, not near: splitting the signal must not change even the last bit. A NaN
                // would fail as well, since it equals nothing, so channels with bad samples must
                // still read a number.
                ASSERT_EQ(meter.takeHighestDb(n), expected[n])
                    << meterPathName(path) << ", blocks of " << block << ", channel " << n;
            }
        }
    }
}

TEST(TruePeak, ASignalAlreadyLoudAtTheStartReadsNoStep) {
    // Silence before the start would make a step of the first sample, which rings above it; the
    // signal before the start is unknown, not silent.
    const Signal dc(512, 0.5f);
    // Starts at 90 degrees, so the first sample is itself the crest.
    const Signal crest = sine(512, 48, 90, 0.5);
    for (MeterPath path : supportedPaths()) {
        // With blocks of 1, the start has to be handled when a single sample is known.
        for (int block : {1, 256}) {
            EXPECT_NEAR(truePeakDb(dc, 48000, path, block), -6.02, 0.02) << meterPathName(path);
            EXPECT_NEAR(truePeakDb(crest, 48000, path, block), -6.02, 0.02) << meterPathName(path);
        }
    }
}

TEST(TruePeak, ABadSampleLatchesNothingAndIsForgottenAfterTheFilterLength) {
    const float bad[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity()};
    // -1 dBFS, one sample at each crest: a hole punched at a crest rings up above full scale.
    const Signal clean = sine(2048, 48, 0, std::pow(10.0, -1.0 / 20.0));
    const int at = 1000 + 12; // a crest
    // The first frame whose last kTruePeakTaps samples no longer include the bad one.
    const int forgottenFrom = at + kTruePeakTaps;
    for (MeterPath path : supportedPaths()) {
        const float cleanDb = truePeakDb(clean, 48000, path);
        for (float sample : bad) {
            Signal hurt = clean;
            hurt[at] = sample;
            // A bad sample may lower the reading but must not raise it.
            EXPECT_LE(truePeakDb(hurt, 48000, path), cleanDb) << meterPathName(path) << " " << sample;
            // From the filter's length on, it reads as if the sample had been 0.
            Signal zeroed = clean;
            zeroed[at] = 0.0f;
            float after[2];
            for (const Signal* s : {&hurt, &zeroed}) {
                true_peak_dsp meter(new InputsOnlyDsp(1));
                meter.init(48000);
                const float* input = s->data();
                meter.measure(forgottenFrom, &input, path);
                // Drops the maximum of the frames the bad sample could reach, so the next take
                // covers only what follows.
                meter.takeHighestDb(0);
                input += forgottenFrom;
                meter.measure(static_cast<int>(s->size()) - forgottenFrom, &input, path);
                after[s == &hurt ? 0 : 1] = meter.takeHighestDb(0);
            }
            EXPECT_EQ(after[0], after[1]) << meterPathName(path) << " " << sample;
            // Equality alone would also hold if both runs had gone silent; this shows that the
            // tone is still read.
            EXPECT_NEAR(after[0], cleanDb, 0.01) << meterPathName(path) << " " << sample;
        }
        // The largest finite sample is an over, read at the cap, and gone as soon.
        Signal huge = clean;
        // Finite, so unlike the infinities above it must raise the reading, at some 770 dB over
        // full scale.
        huge[at] = std::numeric_limits<float>::max();
        EXPECT_EQ(truePeakDb(huge, 48000, path), kMeterCapDb) << meterPathName(path);
    }
}

TEST(TruePeak, MeasuresAnyNumberOfChannels) {
    true_peak_dsp meter(new InputsOnlyDsp(3));
    meter.init(48000);
    const Signal silent(512, 0.0f);
    const Signal tone = sine(512, 4, 45, 0.5);
    for (MeterPath path : supportedPaths()) {
        // One meter serves all paths in turn. The 512 frames hold whole periods of 4, so the tone
        // continues without a jump from one path to the next.
        measureInBlocks(meter, {silent, tone, silent}, 100, path);
        // Exactly the floor: nothing of the tone may leak into the channels beside it.
        EXPECT_EQ(meter.takeHighestDb(0), kMeterFloorDb) << meterPathName(path);
        EXPECT_NEAR(meter.takeHighestDb(1), -6.02, 0.2) << meterPathName(path);
        EXPECT_EQ(meter.takeHighestDb(2), kMeterFloorDb) << meterPathName(path);
    }
    // Channels outside 0 to 2 give NaN instead of a level.
    EXPECT_TRUE(std::isnan(meter.takeHighestDb(3)));
    EXPECT_TRUE(std::isnan(meter.takeHighestDb(-1)));
}

TEST(TruePeak, ReadsTheInputsBeforeTheWrappedMeterSilencesThemInPlace) {
    true_peak_dsp meter(new mydsp());
    meter.init(48000);
    EXPECT_EQ(meter.getSampleRate(), 48000);
    EXPECT_EQ(meter.oversampling(), 4);
    EXPECT_EQ(meter.getNumInputs(), 64);
    ChannelBuffers buffers(64, 256);
    for (int dated = 0; dated < 2; ++dated) {
        const Signal tone = sine(256, 4, 45, 0.5);
        for (int n = 0; n < 64; ++n) {
            // Refilled on each pass, because the pass before left silence in these buffers.
            std::copy(tone.begin(), tone.end(), buffers.in[n].begin());
        }
        if (dated) {
            // Inputs double as outputs here, so measuring after the wrapped compute would find
            // only zeros. The second pass checks the overload that takes a date.
            meter.compute(1.0, 256, buffers.inputs(), buffers.inputs());
        } else {
            meter.compute(256, buffers.inputs(), buffers.inputs());
        }
        for (int n = 0; n < 64; ++n) {
            EXPECT_NEAR(meter.takeHighestDb(n), -6.02, 0.2) << "channel " << n;
            EXPECT_EQ(buffers.in[n][100], 0.0f) << "the wrapped meter wrote its silence";
        }
    }
    // The wrapped meter computed both blocks: its level, from 0 dB at the start, fell as far as two
    // blocks fall while their samples stayed below it.
    RecordingUI description;
    meter.buildUserInterface(&description);
    float* zone = nullptr;
    for (const RecordedCall& call : description.calls) {
        // Keeps the first bargraph described and ignores the later ones.
        if (call.op == "addVerticalBargraph" && !zone) {
            zone = call.zone;
        }
    }
    ASSERT_NE(zone, nullptr);
    // 80 dB per second over 512 frames is -0.853 dB, still far above the samples' -9.03 dB. Had
    // only one block reached the wrapped meter, it would read -0.427.
    EXPECT_NEAR(*zone, -80.0 * 512 / 48000, 1e-3);
}

} // namespace
