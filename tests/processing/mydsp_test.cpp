/*
 * Checks a 64-channel peak meter that outputs silence and publishes one level in dB per channel
 * through meterZone. A typical test sets the rate with init, feeds blocks through run or compute,
 * then reads the zones, so each expected value depends on the frames fed so far. After init the
 * levels start at 0 dB, jump to a louder sample, fall by 80 dB per second and stay within -70 to
 * +10 dB. Tests that need a sample's own level use rate 1, where the fall is too steep to mask it.
 */
#include "processing/MeterTokens.h"
#include "processing/mydsp.h"

#include "support/ChannelBuffers.h"
#include "support/RecordingMeta.h"
#include "support/RecordingUI.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <string>

namespace {

constexpr int kChannels = 64;
// Given as bits so that no decimal rounding can move the value; the sample table expects it to
// read exactly -70 dB.
const float kFloor = std::bit_cast<float>(std::uint32_t{0x39A5CB5F});
const float kInf = std::numeric_limits<float>::infinity();
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// Runs `frames` frames of one constant sample on every channel.
void run(mydsp& meter, int frames, float sample) {
    // The buffers are new on each call, so only the meter carries state from one run to the next.
    ChannelBuffers buffers(kChannels, frames, sample);
    meter.compute(frames, buffers.inputs(), buffers.outputs());
}

TEST(MyDsp, SilenceFallsOneStepPerFrameFromZeroToTheFloor) {
    mydsp meter;
    meter.init(48000);
    run(meter, 1, 0.0f);
    // 80 dB per second spread over 48000 frames is about 0.00167 dB a frame, so the 70 dB down to
    // the floor take 42000 frames.
    const float step = 80.0f / 48000.0f;
    for (int n = 0; n < kChannels; ++n) {
        EXPECT_FLOAT_EQ(*meter.meterZone(n), -step) << "channel " << n;
    }
    run(meter, 40999, 0.0f); // 41000 frames in all: about 68.3 dB down
    EXPECT_GT(*meter.meterZone(0), -70.0f);
    // The tolerance leaves room for float rounding over 41000 small steps.
    EXPECT_NEAR(*meter.meterZone(0), -41000 * step, 0.02);
    run(meter, 1100, 0.0f); // past 42000 frames (0.875 s)
    for (int n = 0; n < kChannels; ++n) {
        // 42100 silent frames would give about -70.17 dB, so an exact -70 shows that the level is
        // held at the floor.
        EXPECT_EQ(*meter.meterZone(n), -70.0f) << "channel " << n;
    }
}

struct SampleCase {
    const char* name;
    float sample;
    float levelDb;
};

class MyDspSampleLevel : public testing::TestWithParam<SampleCase> {};

// At rate 1 the fall is 80 dB per frame, so one frame shows the sample's own level.
TEST_P(MyDspSampleLevel, OneFrameShowsTheBoundedLevel) {
    // From the 0 dB start, one frame at rate 1 falls to -80 dB, below the floor. The reading is
    // then the sample's level bounded to -70..+10: 100.0 is 40 dB and reads 10, 1e-5 is -100 dB
    // and reads -70.
    mydsp meter;
    meter.init(1);
    run(meter, 1, GetParam().sample);
    EXPECT_EQ(*meter.meterZone(0), GetParam().levelDb);
    EXPECT_EQ(*meter.meterZone(63), GetParam().levelDb);
}

// 3.1623 lies just above the square root of 10, so its level is a hair over 10 dB and the upper
// bound makes the comparison exact. The sign is ignored, and a NaN reads as the floor instead of
// spreading into the zone.
INSTANTIATE_TEST_SUITE_P(
    Samples, MyDspSampleLevel,
    testing::Values(SampleCase{"unity", 1.0f, 0.0f}, SampleCase{"negative_unity", -1.0f, 0.0f},
                    SampleCase{"ten_db", 3.1623f, 10.0f}, SampleCase{"loud", 100.0f, 10.0f},
                    SampleCase{"infinity", kInf, 10.0f}, SampleCase{"negative_infinity", -kInf, 10.0f},
                    SampleCase{"nan", kNaN, -70.0f}, SampleCase{"zero", 0.0f, -70.0f},
                    SampleCase{"below_floor", 1e-5f, -70.0f}, SampleCase{"floor", kFloor, -70.0f},
                    SampleCase{"denormal", 1e-40f, -70.0f}),
    [](const testing::TestParamInfo<SampleCase>& c) { return std::string(c.param.name); });

TEST(MyDsp, HalfASecondAfterAFullScalePeakReadsAboutMinus40) {
    mydsp meter;
    meter.init(48000);
    run(meter, 1, 1.0f);
    EXPECT_EQ(*meter.meterZone(7), 0.0f);
    // 24000 frames are half a second at 48000, so the level falls 24000 * 80 / 48000 = 40 dB from
    // the peak.
    run(meter, 24000, 0.0f);
    EXPECT_NEAR(*meter.meterZone(7), -40.0f, 0.02f);
}

struct RateCase {
    int rate;
    float expectedAfterOneSilentFrame; // from the 0 dB start
};

class MyDspRate : public testing::TestWithParam<RateCase> {};

// The fall per frame uses the rate limited to 1..192000, while getSampleRate returns the number
// given to init. Rates 0 and -44100 therefore fall like rate 1, and 384000 falls like 192000.
TEST_P(MyDspRate, FallIsClampedButTheRateIsKept) {
    mydsp meter;
    meter.init(GetParam().rate);
    EXPECT_EQ(meter.getSampleRate(), GetParam().rate);
    run(meter, 1, 0.0f);
    EXPECT_EQ(*meter.meterZone(0), GetParam().expectedAfterOneSilentFrame);
    // From +10 dB, a fall of 80 dB per frame lands exactly on the floor.
    if (GetParam().rate <= 1) {
        // A sample of 10.0 is 20 dB, which the meter bounds to +10 before the silent frame that
        // follows.
        run(meter, 1, 10.0f);
        run(meter, 1, 0.0f);
        EXPECT_EQ(*meter.meterZone(0), -70.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Rates, MyDspRate,
                         testing::Values(RateCase{0, -70.0f}, RateCase{-44100, -70.0f}, RateCase{1, -70.0f},
                                         RateCase{48000, -80.0f / 48000.0f},
                                         RateCase{192000, -80.0f / 192000.0f},
                                         RateCase{384000, -80.0f / 192000.0f}));

TEST(MyDsp, CountZeroChangesNothing) {
    mydsp meter;
    meter.init(48000);
    // A sample of 0.5 reads about -6 dB, well apart from the 0 dB that the 1.0 samples below would
    // give if even one frame were processed.
    run(meter, 10, 0.5f);
    const float before = *meter.meterZone(3);
    ChannelBuffers buffers(kChannels, 4, 1.0f);
    meter.compute(0, buffers.inputs(), buffers.outputs());
    EXPECT_EQ(*meter.meterZone(3), before);
    EXPECT_EQ(buffers.out[3][0], 1.0f); // outputs untouched too
}

TEST(MyDsp, EveryOutputSampleIsZeroWhateverTheInput) {
    mydsp meter;
    meter.init(48000);
    ChannelBuffers buffers(kChannels, 97);
    for (int n = 0; n < kChannels; ++n) {
        for (int i = 0; i < buffers.frames(); ++i) {
            // NaN on every third frame and a sine of amplitude 4 make any input that leaks into an
            // output visible.
            buffers.in[n][i] = (i % 3 == 0) ? kNaN : std::sin(0.1f * float(i * (n + 1))) * 4.0f;
        }
    }
    meter.compute(buffers.frames(), buffers.inputs(), buffers.outputs());
    for (int n = 0; n < kChannels; ++n) {
        // Comparing with 0.0f also catches NaN, which equals nothing; a negative zero would pass.
        EXPECT_TRUE(
            std::all_of(buffers.out[n].begin(), buffers.out[n].end(), [](float s) { return s == 0.0f; }))
            << "channel " << n;
    }
}

// Channel N's output buffer is channel N+1's input buffer: channel N writes its zero before
// channel N+1 reads, so every channel but the first measures silence.
TEST(MyDsp, AnOutputBufferMayBeTheNextChannelsInput) {
    mydsp meter;
    meter.init(1);
    // 64 channels chained this way need 65 buffers: the first is only read and the last is only
    // written.
    std::vector<std::vector<float>> shared(kChannels + 1, std::vector<float>(8, 1.0f));
    std::vector<float*> inputs(kChannels), outputs(kChannels);
    for (int n = 0; n < kChannels; ++n) {
        inputs[n] = shared[n].data();
        outputs[n] = shared[n + 1].data();
    }
    meter.compute(8, inputs.data(), outputs.data());
    // No channel writes to the first buffer, so channel 0 still sees full scale.
    EXPECT_EQ(*meter.meterZone(0), 0.0f);
    for (int n = 1; n < kChannels; ++n) {
        EXPECT_EQ(*meter.meterZone(n), -70.0f) << "channel " << n;
    }
}

TEST(MyDsp, InPlaceBuffersAreReadBeforeTheyAreZeroed) {
    mydsp meter;
    meter.init(1);
    ChannelBuffers buffers(kChannels, 2, 1.0f);
    // The same pointers serve as inputs and outputs. If a sample were zeroed before it was
    // measured, the zone would read -70 instead of 0.
    meter.compute(2, buffers.inputs(), buffers.inputs());
    EXPECT_EQ(*meter.meterZone(40), 0.0f);
    EXPECT_EQ(buffers.in[40][1], 0.0f);
}

// As unsigned numbers, -1 and INT_MIN become huge, so a single comparison with 64 turns away
// negative channels as well as those past the end. The answer is then -1, against 1 for channels 0
// to 63. No init is needed for these queries.
TEST(MyDsp, RateQueriesCompareTheChannelUnsigned) {
    mydsp meter;
    for (int channel : {-1, 64, 100, INT_MIN, INT_MAX}) {
        EXPECT_EQ(meter.getInputRate(channel), -1) << channel;
        EXPECT_EQ(meter.getOutputRate(channel), -1) << channel;
    }
    for (int channel : {0, 1, 63}) {
        EXPECT_EQ(meter.getInputRate(channel), 1) << channel;
        EXPECT_EQ(meter.getOutputRate(channel), 1) << channel;
    }
}

TEST(MyDsp, CloneOfARunningMeterIsZeroFilled) {
    mydsp meter;
    meter.init(48000);
    run(meter, 100, 0.25f);
    // The caller owns what clone returns, hence the unique_ptr.
    std::unique_ptr<dsp> copy(meter.clone());
    auto* clone = dynamic_cast<mydsp*>(copy.get());
    ASSERT_NE(clone, nullptr);
    // Neither the rate nor the levels are carried over, so a clone needs its own init before it
    // runs. Its zones hold 0.0, which as a level is full scale and not the floor.
    EXPECT_EQ(clone->getSampleRate(), 0);
    for (int n = 0; n < kChannels; ++n) {
        EXPECT_EQ(*clone->meterZone(n), 0.0f);
        EXPECT_EQ(clone->peakState(n)[0], 0.0f);
        EXPECT_EQ(clone->peakState(n)[1], 0.0f);
    }
}

TEST(MyDsp, InstanceClearRestartsTheLevelsButLeavesTheZones) {
    mydsp meter;
    meter.init(48000);
    run(meter, 1000, 0.0f);
    const float zone = *meter.meterZone(9);
    // Clearing resets the running level to 0 dB, but a zone keeps its last value until the next
    // compute. Here that is about -1.67 dB after 1000 frames; one more silent frame then gives a
    // single step below 0, not 1001 steps.
    meter.instanceClear();
    EXPECT_EQ(*meter.meterZone(9), zone);
    run(meter, 1, 0.0f);
    EXPECT_FLOAT_EQ(*meter.meterZone(9), -80.0f / 48000.0f);
}

TEST(MyDsp, DescriptionHas64BargraphsInDecimalTextOrder) {
    mydsp meter;
    RecordingUI ui;
    meter.buildUserInterface(&ui);
    // One box around everything takes 2 calls and each of the 64 channels takes 4: 2 + 64 * 4 =
    // 258.
    ASSERT_EQ(ui.calls.size(), 258u);
    EXPECT_EQ(ui.calls.front().op, "openHorizontalBox");
    EXPECT_EQ(ui.calls.front().label, "Meter");
    EXPECT_EQ(ui.calls.back().op, "closeBox");
    EXPECT_TRUE(ui.openGroups().empty());

    std::vector<std::string> order;
    for (int n = 0; n < kChannels; ++n) {
        order.push_back(std::to_string(n));
    }
    // Sorting as text gives 0, 1, 10, 11, ..., 19, 2, 20, which is the order the channel groups
    // must appear in.
    std::sort(order.begin(), order.end());
    for (int k = 0; k < kChannels; ++k) {
        // k is the position in the description and n the channel shown there; zones and tokens go
        // by n, labels by the text at k.
        const int n = std::stoi(order[k]);
        const RecordedCall* call = &ui.calls[1 + 4 * k];
        EXPECT_EQ(call[0].op, "openVerticalBox");
        EXPECT_EQ(call[0].label, order[k]);
        EXPECT_EQ(call[1].op, "declare");
        EXPECT_EQ(call[1].label, "unit");
        EXPECT_EQ(call[1].value, "dB");
        EXPECT_EQ(call[1].zone, meter.meterZone(n));
        EXPECT_EQ(call[2].op, "addVerticalBargraph");
        EXPECT_EQ(call[2].label, kMeterTokens[n]);
        EXPECT_EQ(call[2].zone, meter.meterZone(n));
        EXPECT_EQ(call[2].min, -70.0f);
        EXPECT_EQ(call[2].max, 10.0f);
        EXPECT_EQ(call[2].address, "/Meter/" + order[k] + "/" + kMeterTokens[n]);
        EXPECT_EQ(call[3].op, "closeBox");
    }
    EXPECT_EQ(ui.calls[1 + 4 * 2].label, "10"); // index 2 is channel 10
}

TEST(MyDsp, MeterTokensAreDistinctIncreasingHexTexts) {
    const std::regex form("0x[0-9a-f]{12}");
    std::set<std::string> seen;
    for (int n = 0; n < kChannels; ++n) {
        EXPECT_TRUE(std::regex_match(kMeterTokens[n], form)) << kMeterTokens[n];
        seen.insert(kMeterTokens[n]);
        if (n > 0) {
            // All tokens have the same width, so text order is also numeric order.
            EXPECT_LT(std::string(kMeterTokens[n - 1]), std::string(kMeterTokens[n]));
        }
    }
    EXPECT_EQ(seen.size(), 64u);
}

TEST(MyDsp, MetadataIsDeclaredInAscendingKeyOrder) {
    mydsp meter;
    RecordingMeta meta;
    meter.metadata(&meta);
    ASSERT_FALSE(meta.entries.empty());
    // Equal neighbours pass this check, so the map size below is what finds a key declared twice.
    EXPECT_TRUE(std::is_sorted(meta.entries.begin(), meta.entries.end(),
                               [](const auto& a, const auto& b) { return a.first < b.first; }));
    std::map<std::string, std::string> byKey(meta.entries.begin(), meta.entries.end());
    EXPECT_EQ(byKey.size(), meta.entries.size()) << "a key is declared twice";
    // Looking up a missing key adds it with an empty value, so the size has to be compared before
    // these lookups.
    EXPECT_EQ(byKey["filename"], "peakwatch");
    EXPECT_EQ(byKey["name"], "peakwatch");
    EXPECT_EQ(byKey["version"], "1.0");
    for (const char* key : {"author", "copyright", "license"}) {
        EXPECT_FALSE(byKey[key].empty()) << key;
    }
    const std::regex provenance("[a-z]+\\.lib/(name|version|author|copyright|license)");
    for (const auto& [key, value] : meta.entries) {
        if (key.find('/') != std::string::npos) {
            EXPECT_TRUE(std::regex_match(key, provenance)) << key;
        }
        EXPECT_EQ(key.find("midi"), std::string::npos);
        EXPECT_NE(key, "nvoices");
    }
}

TEST(MyDsp, DatedComputeRunsTheMeter) {
    mydsp meter;
    meter.init(1);
    ChannelBuffers buffers(kChannels, 1, 1.0f);
    // Calling through the base class selects the overload that takes a date first; it must reach
    // the same metering and zeroing as the plain compute.
    static_cast<dsp&>(meter).compute(12345.0, 1, buffers.inputs(), buffers.outputs());
    EXPECT_EQ(*meter.meterZone(5), 0.0f);
    EXPECT_EQ(buffers.out[5][0], 0.0f);
}

} // namespace
