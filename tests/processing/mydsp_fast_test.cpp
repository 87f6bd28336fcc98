/*
 * Runs the meter's fast path on three kernels and checks its levels, its highest-sample readings
 * and its output buffers, mainly against the reference loop. Test signals depend on channel and
 * frame only, and a second meter in double precision shows how far the fast path strays from the
 * recurrence itself. Meters carry state from block to block, so a test calls init first and feeds
 * blocks in time order, and taking a channel's highest level resets it for the next take. Further
 * tests cover constant samples, outputs that share memory with inputs, empty blocks, state handed
 * between the two loops, and the choice of kernel.
 */
#include "processing/MeterKernels.h"
#include "processing/mydsp.h"

#include "support/ChannelBuffers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

constexpr int kChannels = 64;
const float kInf = std::numeric_limits<float>::infinity();
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// Tests are instantiated for all three paths on every machine; a path that cannot run here is
// skipped when its test starts, not left out of the list.
constexpr MeterPath kPaths[] = {MeterPath::Portable, MeterPath::Sse2, MeterPath::Avx2};

// This has to be a macro: GTEST_SKIP returns from the function it stands in, so inside a helper
// function it would leave only the helper and the test would go on to run the kernel.
#define SKIP_UNLESS_RUNNABLE(path)                                                                           \
    if (!meterPathSupported(path)) {                                                                         \
        GTEST_SKIP() << "this build or processor has no " << meterPathName(path) << " kernel";               \
    }

// Uniform in [-1, 1), a pure function of channel and frame so that any block split sees one signal.
float noise(int n, long i) {
    // The frame number is cut to 32 bits and the products wrap, which is well defined for unsigned
    // integers. Multiplication binds tighter than ^, so the two products are mixed, not the
    // factors.
    std::uint32_t h =
        static_cast<std::uint32_t>(n) * 0x9E3779B9u ^ static_cast<std::uint32_t>(i) * 0x85EBCA6Bu;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    // The top 24 bits fit a float exactly. Dividing by 2^23 gives [0, 2): 0 maps to -1, and the
    // largest value, 16777215, to just below 1.
    return static_cast<float>(h >> 8) / 8388608.0f - 1.0f;
}

// Turns a level into an amplitude: -20 dB gives 0.1 and -80 dB gives 0.0001.
float decibels(float db) {
    return std::pow(10.0f, db / 20.0f);
}

// Channel n's test signal: noise at many levels, silence, bursts, clicks, signals below the floor,
// overloads above the cap, long falls after a full-scale burst, and NaN, infinities and subnormals.
float mixedSample(int n, long i) {
    // With 64 channels, kinds 0 to 3 occur six times and the others five, so each kind sits at
    // several channel positions.
    switch (n % 12) {
    case 0:
        return decibels(-3.0f - static_cast<float>(n)) * noise(n, i);
    case 1:
        return 0.0f;
    case 2:
        // Noise for 331 frames, then silence for 1324: frames 0 to 330 sound, 331 to 1654 do not,
        // and frame 1655 starts the next burst.
        return (i / 331) % 5 == 0 ? 0.5f * noise(n, i) : 0.0f;
    case 3:
        // One click every 977 frames, at an offset of its own for each channel: channel 3 clicks
        // at frame 21, channel 63 at frame 441.
        return i % 977 == (7 * n) % 977 ? 0.9f : 0.0f;
    case 4:
        return 1e-5f * noise(n, i);
    case 5:
        return 5.0f * noise(n, i); // often above the cap
    case 6:
        // The 29936 silent frames after each burst let the level fall by about 49.9 dB at rate
        // 48000, without a new peak to hide an error that builds up.
        return i % 30000 < 64 ? 1.0f : 0.0f; // then a long fall
    case 7: {
        // Special values come at fixed phases of a 1000-frame cycle with zeros between them, so
        // the level has to recover from each before the next arrives. Short runs see only the
        // first phases: 300 frames stop just before the -1.0.
        const long phase = i % 1000;
        if (phase == 0) {
            return kInf;
        }
        if (phase == 1) {
            return -kInf;
        }
        if (phase >= 100 && phase < 110) {
            return kNaN;
        }
        if (phase >= 200 && phase < 210) {
            return (phase % 2 ? -1.0f : 1.0f) * 1e-40f;
        }
        if (phase == 300) {
            return -1.0f;
        }
        // 3.1623 is slightly more than 10^(10/20), about 3.16228, so it lands just over the +10 dB
        // cap.
        return phase == 400 ? 3.1623f : 0.0f;
    }
    case 8:
        return kNaN;
    case 9:
        return std::numeric_limits<float>::denorm_min() * static_cast<float>(1 + i % 7);
    case 10:
        return (i % 4096 == 0 ? 0.7f : decibels(-80.0f)) * noise(n, i);
    default:
        return decibels(-20.0f - 0.5f * static_cast<float>(n)) * std::sin(0.01f * static_cast<float>(i));
    }
}

// The per-frame recurrence in double precision, the yardstick for the fast path's accuracy.
class ExactMeter {
public:
    // The step is in dB per frame, not per second; the caller divides by the sample rate.
    explicit ExactMeter(float fallStep) : fStep(fallStep) {}

    void frame(const std::vector<std::vector<float>>& in, int i) {
        const double floor = kMeterFloorMagnitude;
        for (int n = 0; n < kChannels; ++n) {
            const double magnitude = std::fabs(static_cast<double>(in[n][i]));
            // NaN compares false with everything, so it takes the floor here. Writing the test the
            // other way round, as magnitude < floor, would let NaN through to the logarithm.
            const double bounded = magnitude > floor ? magnitude : floor;
            const double capped = std::min(20.0 * std::log10(bounded), 10.0);
            // The level jumps up at once and falls by one step per frame. From 0 dB at rate 48000,
            // a silent frame leaves -0.00167 dB. As the bounded input is never below the floor,
            // the fall ends there, at about -70 dB.
            fLevel[n] = std::max(capped, fLevel[n] - fStep);
            fHighest[n] = std::max(fHighest[n], capped);
        }
    }
    double level(int n) const { return fLevel[n]; }
    // The loudest sample's level since the last call.
    double takeHighest(int n) { return std::exchange(fHighest[n], -70.0); }

private:
    double fStep;
    // Levels start at 0 dB while the highest values start at -70, so the start-up level takes part
    // in the fall but is never reported as a sample.
    std::array<double, kChannels> fLevel{};
    std::array<double, kChannels> fHighest = filled(-70.0);

    // std::array has no constructor that fills it, and an initializer of {-70.0} would set the
    // first element and leave the rest at zero.
    static std::array<double, kChannels> filled(double value) {
        std::array<double, kChannels> values;
        values.fill(value);
        return values;
    }
};

struct BlockCase {
    int frames;
    int rate;
    // The run stops at the first block start at or past this count, so it is rounded up to whole
    // blocks: 24000 frames in blocks of 7 make 3429 blocks, or 24003 frames.
    long total;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BlockCase.
void PrintTo(const BlockCase& c, std::ostream* os) {
    *os << c.frames << " frames per block at rate " << c.rate;
}

class MeterFastMatches : public testing::TestWithParam<std::tuple<MeterPath, BlockCase>> {};

// Test names may hold only letters, digits and underscores, so a minus sign becomes 'm': rate
// -44100 ends the name in "at_m44100".
std::string blockCaseName(const testing::TestParamInfo<MeterFastMatches::ParamType>& info) {
    const BlockCase& block = std::get<1>(info.param);
    std::string rate = std::to_string(block.rate);
    std::replace(rate.begin(), rate.end(), '-', 'm');
    return std::string(meterPathName(std::get<0>(info.param))) + "_" + std::to_string(block.frames) +
           "_frames_at_" + rate;
}

// After every block, each channel's fPeakN[0], fPeakN[1] and fMeterN agree with the reference loop
// within 0.02 dB and with the exact recurrence within 1e-4 dB, the highest level of the block with
// the reference exactly and the exact loudest sample within 1e-4 dB, and every output sample is 0.
TEST_P(MeterFastMatches, EveryBlockAgreesWithTheReferenceAndTheExactRecurrence) {
    const auto [path, block] = GetParam();
    SKIP_UNLESS_RUNNABLE(path);
    mydsp fast, reference;
    fast.init(block.rate);
    reference.init(block.rate);
    // A full fall of 80 dB takes one second, with the rate held to 1 to 192000: rates 0 and -44100
    // count as 1, and 384000 falls as slowly as 192000.
    ExactMeter exact(80.0f / static_cast<float>(std::min(192000, std::max(1, block.rate))));
    ChannelBuffers fastBuffers(kChannels, block.frames), referenceBuffers(kChannels, block.frames);
    double worstReference = 0.0, worstExact = 0.0;
    for (long start = 0; start < block.total; start += block.frames) {
        for (int n = 0; n < kChannels; ++n) {
            for (int i = 0; i < block.frames; ++i) {
                fastBuffers.in[n][i] = referenceBuffers.in[n][i] = mixedSample(n, start + i);
            }
            // Outputs start at 1, so a sample the fast path failed to write shows up in the check
            // for zeros below.
            std::fill(fastBuffers.out[n].begin(), fastBuffers.out[n].end(), 1.0f);
        }
        fast.computeFast(block.frames, fastBuffers.inputs(), fastBuffers.outputs(), path);
        reference.computeReference(block.frames, referenceBuffers.inputs(), referenceBuffers.outputs());
        for (int i = 0; i < block.frames; ++i) {
            exact.frame(fastBuffers.in, i);
        }
        for (int n = 0; n < kChannels; ++n) {
            const float level = fast.peakState(n)[0];
            ASSERT_EQ(fast.peakState(n)[1], level) << "channel " << n << " at frame " << start;
            ASSERT_EQ(*fast.meterZone(n), level) << "channel " << n << " at frame " << start;
            const double offReference = std::fabs(level - reference.peakState(n)[0]);
            const double offExact = std::fabs(level - exact.level(n));
            worstReference = std::max(worstReference, offReference);
            worstExact = std::max(worstExact, offExact);
            ASSERT_LE(offReference, 0.02) << "channel " << n << " at frame " << start << ": " << level;
            ASSERT_LE(offExact, 1e-4) << "channel " << n << " at frame " << start << ": " << level;
            // The highest level is taken from all three meters after every block. Skipping one of
            // them would leave its reading spanning more frames than the others.
            const float highest = fast.takeHighestDb(n);
            ASSERT_EQ(highest, reference.takeHighestDb(n)) << "channel " << n << " at frame " << start;
            ASSERT_NEAR(highest, exact.takeHighest(n), 1e-4) << "channel " << n << " at frame " << start;
            ASSERT_TRUE(std::all_of(fastBuffers.out[n].begin(), fastBuffers.out[n].end(),
                                    [](float s) { return s == 0.0f; }))
                << "channel " << n << " at frame " << start;
        }
    }
    // A failed ASSERT returns before this point, so the worst deviations are recorded only for
    // runs that pass; they show how much of each tolerance is used.
    RecordProperty("worst_db_off_reference", std::to_string(worstReference));
    RecordProperty("worst_db_off_exact", std::to_string(worstExact));
}

// Short blocks run the most slices (and the longest falls in the recurrence), long ones the slicing
// of blocks beyond one slice; rates of 1 and below fall 80 dB per frame.
constexpr BlockCase kBlockCases[] = {
    {1, 48000, 24000}, {7, 44100, 24000}, {64, 48000, 48000},   {4096, 192000, 49152}, {10000, 48000, 50000},
    {64, 0, 640},      {64, -44100, 640}, {300, 384000, 30000}, {1, 1, 300},
};

INSTANTIATE_TEST_SUITE_P(PathsAndBlocks, MeterFastMatches,
                         testing::Combine(testing::ValuesIn(kPaths), testing::ValuesIn(kBlockCases)),
                         blockCaseName);

// The name becomes part of the test's name, so it is limited to letters, digits and underscores.
struct SampleCase {
    const char* name;
    float sample;
    float levelDb;
};

class MeterFastExactLevels : public testing::TestWithParam<std::tuple<MeterPath, SampleCase>> {};

// At rate 1 the fall is 80 dB per frame, so a block of one constant sample shows its level exactly,
// whatever the block length and the level before.
TEST_P(MeterFastExactLevels, AConstantBlockReadsItsLevelExactly) {
    const auto [path, sampleCase] = GetParam();
    SKIP_UNLESS_RUNNABLE(path);
    mydsp meter;
    meter.init(1);
    for (int frames : {1, 7, 64, 1000, 3000}) {
        // Starts the block from the top of the range, from the floor and from the sample's own
        // level. Falling from +10 dB by 80 dB reaches -70 dB in one frame, so nothing of the
        // earlier level can remain.
        for (float before : {kInf, 0.0f, sampleCase.sample}) {
            ChannelBuffers previous(kChannels, 3, before);
            meter.computeFast(3, previous.inputs(), previous.outputs(), path);
            ChannelBuffers buffers(kChannels, frames, sampleCase.sample);
            meter.computeFast(frames, buffers.inputs(), buffers.outputs(), path);
            for (int n = 0; n < kChannels; ++n) {
                ASSERT_EQ(*meter.meterZone(n), sampleCase.levelDb) << frames << " frames, channel " << n;
                ASSERT_EQ(meter.peakState(n)[1], sampleCase.levelDb) << frames << " frames, channel " << n;
            }
        }
    }
}

// The samples sit on and beyond both ends of the range: 100.0 would be +40 dB and reads 10, while
// 1e-5 would be -100 dB and reads -70. Expected levels are compared for equality, without a
// tolerance.
INSTANTIATE_TEST_SUITE_P(
    PathsAndSamples, MeterFastExactLevels,
    testing::Combine(testing::ValuesIn(kPaths),
                     testing::Values(SampleCase{"unity", 1.0f, 0.0f},
                                     SampleCase{"negative_unity", -1.0f, 0.0f},
                                     SampleCase{"ten_db", 3.1623f, 10.0f}, SampleCase{"loud", 100.0f, 10.0f},
                                     SampleCase{"infinity", kInf, 10.0f},
                                     SampleCase{"negative_infinity", -kInf, 10.0f},
                                     SampleCase{"nan", kNaN, -70.0f}, SampleCase{"zero", 0.0f, -70.0f},
                                     SampleCase{"below_floor", 1e-5f, -70.0f},
                                     SampleCase{"floor", kMeterFloorMagnitude, -70.0f},
                                     SampleCase{"denormal", 1e-40f, -70.0f})),
    [](const testing::TestParamInfo<MeterFastExactLevels::ParamType>& p) {
        return std::string(meterPathName(std::get<0>(p.param))) + "_" + std::get<1>(p.param).name;
    });

// The order of the enumerators is also the index into kLayoutNames in layoutCaseName; change both
// together.
enum class Layout { InPlace, OutputIsNextInput, OutputIsPreviousInput, OutputIsMirroredInput };

// Pointers into one pool of 65 channel buffers, where outputs may be inputs of other channels.
struct SharedBuffers {
    // The pointers below refer to these buffers, so the pool must not be resized after
    // construction, and a copy of the struct would still point into the pool it was copied from.
    std::vector<std::vector<float>> pool;
    std::vector<float*> inputs, outputs;

    SharedBuffers(Layout layout, int frames)
        : pool(kChannels + 1, std::vector<float>(frames)), inputs(kChannels), outputs(kChannels) {
        for (int n = 0; n <= kChannels; ++n) {
            for (int i = 0; i < frames; ++i) {
                pool[n][i] = mixedSample(n % 12 == 1 ? 0 : n, i); // no silent channel: every read matters
            }
        }
        for (int n = 0; n < kChannels; ++n) {
            inputs[n] = pool[n].data();
            // Outputs are zeros, so the layout decides which channels still find their signal.
            // With the next input as output, channel 0 clears channel 1's input before it is read,
            // and so on down the line. With the previous input, each channel clears one already
            // read. Mirrored, channels 0 to 31 read their signals and clear the inputs of 63 down
            // to 32.
            switch (layout) {
            case Layout::InPlace:
                outputs[n] = pool[n].data();
                break;
            case Layout::OutputIsNextInput:
                // Channel 63 has no next input and writes to the spare buffer, index 64.
                outputs[n] = pool[n + 1].data();
                break;
            case Layout::OutputIsPreviousInput:
                // Channel 0 has no previous input and takes the spare buffer instead.
                outputs[n] = n == 0 ? pool[kChannels].data() : pool[n - 1].data();
                break;
            case Layout::OutputIsMirroredInput:
                outputs[n] = pool[kChannels - 1 - n].data();
                break;
            }
        }
    }
};

class MeterFastSharedBuffers : public testing::TestWithParam<std::tuple<MeterPath, Layout>> {};

std::string layoutCaseName(const testing::TestParamInfo<MeterFastSharedBuffers::ParamType>& info) {
    static const char* const kLayoutNames[] = {"in_place", "output_is_next_input", "output_is_previous_input",
                                               "output_is_mirrored_input"};
    return std::string(meterPathName(std::get<0>(info.param))) + "_" +
           kLayoutNames[static_cast<int>(std::get<1>(info.param))];
}

// The reference reads channel N's input before writing its output and writes that before reading
// channel N+1's input; the fast path must leave the same levels and the same buffer contents.
TEST_P(MeterFastSharedBuffers, ReadsAndWritesInTheReferenceOrder) {
    const auto [path, layout] = GetParam();
    SKIP_UNLESS_RUNNABLE(path);
    for (int frames : {7, 64, 300}) {
        mydsp fast, reference;
        fast.init(48000);
        reference.init(48000);
        SharedBuffers fastBuffers(layout, frames), referenceBuffers(layout, frames);
        fast.computeFast(frames, fastBuffers.inputs.data(), fastBuffers.outputs.data(), path);
        reference.computeReference(frames, referenceBuffers.inputs.data(), referenceBuffers.outputs.data());
        // NaN never equals itself, so this comparison needs every buffer that holds NaN to be
        // overwritten. It is: the one buffer each layout leaves alone is 0, 63 or 64, and their
        // signals contain no NaN.
        EXPECT_EQ(fastBuffers.pool, referenceBuffers.pool) << frames << " frames";
        for (int n = 0; n < kChannels; ++n) {
            EXPECT_NEAR(*fast.meterZone(n), *reference.meterZone(n), 0.02)
                << frames << " frames, channel " << n;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(PathsAndLayouts, MeterFastSharedBuffers,
                         testing::Combine(testing::ValuesIn(kPaths),
                                          testing::Values(Layout::InPlace, Layout::OutputIsNextInput,
                                                          Layout::OutputIsPreviousInput,
                                                          Layout::OutputIsMirroredInput)),
                         layoutCaseName);

class MeterFastPath : public testing::TestWithParam<MeterPath> {};

TEST_P(MeterFastPath, CountZeroChangesNothing) {
    SKIP_UNLESS_RUNNABLE(GetParam());
    mydsp meter;
    meter.init(48000);
    ChannelBuffers buffers(kChannels, 100);
    for (int n = 0; n < kChannels; ++n) {
        // The loudest channel gets 0.63, about -4 dB. After 100 frames the start-up level of 0 dB
        // has fallen only 0.17 dB, so the levels compared below are still on that fall.
        std::fill(buffers.in[n].begin(), buffers.in[n].end(), 0.01f * static_cast<float>(n));
    }
    meter.computeFast(100, buffers.inputs(), buffers.outputs(), GetParam());
    // A marker: the call with count 0 must leave the output alone, and the one-frame call after it
    // writes to buffers of its own.
    std::fill(buffers.out[5].begin(), buffers.out[5].end(), 1.0f);
    std::vector<float> before;
    for (int n = 0; n < kChannels; ++n) {
        // Three values per channel, so channel n's first one is at index 3 * n.
        before.insert(before.end(), {meter.peakState(n)[0], meter.peakState(n)[1], *meter.meterZone(n)});
    }
    meter.computeFast(0, buffers.inputs(), buffers.outputs(), GetParam());
    ChannelBuffers silence(kChannels, 1);
    meter.computeFast(1, silence.inputs(), silence.outputs(), GetParam());
    for (int n = 0; n < kChannels; ++n) {
        // One silent frame later the level is one step below where it stood, as if count 0 never ran.
        EXPECT_FLOAT_EQ(*meter.meterZone(n), std::max(before[3 * n] - 80.0f / 48000.0f, -70.0f)) << n;
    }
    EXPECT_EQ(buffers.out[5][0], 1.0f);
}

// The fast path keeps its levels in double precision; the reference loop and instanceClear change
// the state too, and the fast path must go on from what they left.
TEST_P(MeterFastPath, GoesOnFromTheLevelsTheReferenceLoopAndInstanceClearLeave) {
    SKIP_UNLESS_RUNNABLE(GetParam());
    mydsp mixed, reference;
    mixed.init(48000);
    reference.init(48000);
    ChannelBuffers a(kChannels, 64), b(kChannels, 64);
    for (long start = 0; start < 64 * 200; start += 64) {
        // Both meters are cleared before the same block; otherwise their levels would differ from
        // here on.
        if (start == 64 * 120) {
            mixed.instanceClear();
            reference.instanceClear();
        }
        for (int n = 0; n < kChannels; ++n) {
            for (int i = 0; i < 64; ++i) {
                a.in[n][i] = b.in[n][i] = mixedSample(n, start + i);
            }
        }
        // Blocks 0, 3, 6 and so on use the reference loop and the two after each use the fast
        // path, so the state is handed over in both directions. Block 120, the first after the
        // clear, is a reference block.
        if ((start / 64) % 3 == 0) {
            mixed.computeReference(64, a.inputs(), a.outputs());
        } else {
            mixed.computeFast(64, a.inputs(), a.outputs(), GetParam());
        }
        reference.computeReference(64, b.inputs(), b.outputs());
        for (int n = 0; n < kChannels; ++n) {
            ASSERT_NEAR(*mixed.meterZone(n), *reference.meterZone(n), 0.02)
                << "channel " << n << " at " << start;
        }
    }
}

// A display reads the zone once a frame, when a short peak has fallen by the block's end; each take
// reports the loudest sample since the take before, across blocks and slices, then starts anew.
// The start-up level of 0 dB is no sample, and instanceClear and an empty block leave nothing.
TEST_P(MeterFastPath, EachTakeReportsTheLoudestSampleSinceTheTakeBefore) {
    SKIP_UNLESS_RUNNABLE(GetParam());
    struct Sample {
        int channel;
        int frame;
        float value;
    };
    mydsp meter;
    meter.init(48000);
    // Each call builds a silent block and places single samples in it, so any level above the
    // floor comes from a listed sample.
    auto block = [&](int frames, const std::vector<Sample>& samples) {
        ChannelBuffers buffers(kChannels, frames);
        for (const Sample& sample : samples) {
            buffers.in[sample.channel][sample.frame] = sample.value;
        }
        meter.computeFast(frames, buffers.inputs(), buffers.outputs(), GetParam());
    };
    // Taking resets the channels, so a caller keeps the returned array and checks it; a second
    // call would report only what came after the first.
    auto takeAll = [&] {
        std::array<float, kChannels> taken;
        for (int n = 0; n < kChannels; ++n) {
            taken[n] = meter.takeHighestDb(n);
        }
        return taken;
    };
    auto expectNothingTaken = [&](const char* when) {
        const std::array<float, kChannels> taken = takeAll();
        for (int n = 0; n < kChannels; ++n) {
            EXPECT_EQ(taken[n], -70.0f) << when << ", channel " << n;
        }
    };
    const float halfDb = 20.0f * std::log10(0.5f);

    // Channel 5 peaks at frame 17, leaving 238 frames in which the zone falls by about 0.4 dB; the
    // take must still give 0 dB. Channel 6 has its sample on the last frame, and the negative
    // values check that the magnitude counts.
    block(256, {{5, 17, 1.0f}, {6, 255, -0.5f}, {7, 0, kNaN}, {8, 3, -kInf}, {9, 100, 100.0f}});
    EXPECT_LT(*meter.meterZone(5), -0.3f) << "the zone shows the peak fallen by the block's end";
    const std::array<float, kChannels> first = takeAll();
    EXPECT_EQ(first[5], 0.0f);
    EXPECT_NEAR(first[6], halfDb, 1e-4);
    EXPECT_EQ(first[7], -70.0f) << "NaN counts as the floor";
    EXPECT_EQ(first[8], 10.0f);
    EXPECT_EQ(first[9], 10.0f);
    EXPECT_EQ(first[10], -70.0f) << "silence from the start-up level";
    expectNothingTaken("taken again");

    // No take comes between these three blocks. A meter that kept only the latest block's highest
    // would give about -12 dB for channel 12 and the floor for channel 11, not the -6 dB of the
    // middle block.
    block(64, {{11, 10, 0.25f}, {12, 63, 0.25f}});
    block(3000, {{11, 2500, 0.5f}, {12, 1500, 0.5f}});
    block(64, {{12, 0, 0.25f}});
    const std::array<float, kChannels> spanned = takeAll();
    EXPECT_NEAR(spanned[11], halfDb, 1e-4) << "the louder of two blocks";
    EXPECT_NEAR(spanned[12], halfDb, 1e-4) << "a quieter block after it changes nothing";

    block(64, {{13, 1, 1.0f}});
    // The full-scale sample of the block before has not been taken yet; the clear has to drop it,
    // or the next take would read 0 dB.
    meter.instanceClear();
    expectNothingTaken("after instanceClear");
    block(0, {});
    expectNothingTaken("after an empty block");
    // Valid channels are 0 to 63. The values next to both ends and the smallest int must give NaN,
    // which cannot be mistaken for a level.
    for (int channel : {-1, kChannels, std::numeric_limits<int>::min()}) {
        EXPECT_TRUE(std::isnan(meter.takeHighestDb(channel))) << "channel " << channel;
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, MeterFastPath, testing::ValuesIn(kPaths),
                         [](const testing::TestParamInfo<MeterPath>& p) {
                             return std::string(meterPathName(p.param));
                         });

TEST(MeterDispatch, ChoosesTheWidestPathTheProcessorRuns) {
    EXPECT_TRUE(meterPathSupported(MeterPath::Portable));
#if defined(__x86_64__)
    // SSE2 belongs to the x86-64 baseline, so this holds on every such processor.
    EXPECT_TRUE(meterPathSupported(MeterPath::Sse2));
    __builtin_cpu_init();
    // The widest kernel needs FMA as well as AVX2; a processor with only one of them must fall
    // back to SSE2.
    const bool avx2 = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    EXPECT_EQ(meterPathSupported(MeterPath::Avx2), avx2);
    EXPECT_EQ(bestMeterPath(), avx2 ? MeterPath::Avx2 : MeterPath::Sse2);
#else
    EXPECT_EQ(bestMeterPath(), MeterPath::Portable);
#endif
}

} // namespace
