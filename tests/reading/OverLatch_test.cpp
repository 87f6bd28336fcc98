#include "reading/OverLatch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace {

// One reading of a speaker: its level now and the highest since the reading before, which a peak
// that rose and fell between the two readings puts above the level.
struct Reading {
    Reading(float level) : now(level), highest(level) {}
    Reading(float levelNow, float highestSince) : now(levelNow), highest(highestSince) {}
    float now;
    float highest;
};

struct ReadingsCase {
    const char* name;
    float threshold;
    std::vector<Reading> readings; // of speaker 3, one per update, after the start-up fall
    int overs;
    bool latched;
    const char* report;
};

void PrintTo(const ReadingsCase& c, std::ostream* os) {
    *os << c.name;
}

class Readings : public testing::TestWithParam<ReadingsCase> {};

// Excursions count when the level comes back after falling clear of the threshold; a level that
// hovers at it counts once, and a sampled full-scale sine a hair below 0 dB is over. What counts is
// the highest since the last reading, so a peak that fell before the reading is over too.
TEST_P(Readings, CountExcursionsAndLatch) {
    OverLatch latch(GetParam().threshold);
    std::array<float, 64> levels;
    levels.fill(-70.0f);
    std::array<float, 64> highest = levels;
    for (const Reading& reading : GetParam().readings) {
        levels[3] = reading.now;
        highest[3] = reading.highest;
        latch.update(levels, highest, true, true);
    }
    EXPECT_EQ(latch.levelNow(3), GetParam().readings.back().now);
    EXPECT_EQ(latch.overCount(3), GetParam().overs);
    EXPECT_EQ(latch.latched(3), GetParam().latched);
    EXPECT_EQ(latch.report(), GetParam().report);
    EXPECT_FALSE(latch.latched(2));
}

INSTANTIATE_TEST_SUITE_P(
    Levels, Readings,
    testing::Values(ReadingsCase{"Quiet", 0.0f, {-20.0f, -0.06f, -3.0f}, 0, false, ""},
                    ReadingsCase{"OneHeldOver",
                                 0.0f,
                                 {-20.0f, -0.01f, 0.0f, 2.34f, -0.5f, 0.0f, -12.0f},
                                 1,
                                 true,
                                 "over: in_3: 1 times, highest +2.3 dB\n"},
                    ReadingsCase{"TwoSeparate",
                                 0.0f,
                                 {0.0f, -1.5f, 0.0f, -30.0f},
                                 2,
                                 true,
                                 "over: in_3: 2 times, highest +0.0 dB\n"},
                    ReadingsCase{"LowThreshold",
                                 -20.0f,
                                 {-19.96f, -40.0f, -25.0f, -10.0f},
                                 2,
                                 true,
                                 "over: in_3: 2 times, highest -10.0 dB\n"},
                    ReadingsCase{"CapBelowThreshold", 10.0f, {9.0f, 9.94f}, 0, false, ""},
                    ReadingsCase{"PeaksBetweenReadings",
                                 0.0f,
                                 {-20.0f, {-1.3f, 0.0f}, {-30.0f, -29.0f}, {-2.0f, 0.4f}},
                                 2,
                                 true,
                                 "over: in_3: 2 times, highest +0.4 dB\n"},
                    ReadingsCase{"PeaksCloseTogether",
                                 0.0f,
                                 {{-0.8f, 0.0f}, {-1.5f, -0.5f}, {-0.9f, 0.0f}},
                                 1,
                                 true,
                                 "over: in_3: 1 times, highest +0.0 dB\n"},
                    ReadingsCase{"PeakBelowThreshold", 0.0f, {{-3.0f, -0.2f}}, 0, false, ""}),
    [](const testing::TestParamInfo<ReadingsCase>& c) { return std::string(c.param.name); });

// The meter starts every level at 0 dB and lets it fall: that fall neither latches nor counts as
// a highest, also below a threshold it starts above; a signal over the threshold when the fall is
// over is an over.
TEST(OverLatch, TheStartUpFallNeverLatches) {
    OverLatch latch(-30.0f);
    std::array<float, 64> levels;
    for (float v : {0.0f, -10.0f, -25.0f, -40.0f}) {
        levels.fill(v);
        levels[5] = std::max(v, -5.0f); // a speaker whose signal keeps it at -5 dB
        latch.update(levels, levels, false, false);
    }
    EXPECT_EQ(latch.overCount(5), 0);
    EXPECT_EQ(latch.highestSinceReset(5), -5.0f) << "the fall's 0 dB is no highest";
    EXPECT_EQ(latch.highestSinceReset(9), -40.0f);
    latch.update(levels, levels, true, true);
    EXPECT_EQ(latch.overCount(5), 1);
    EXPECT_EQ(latch.overCount(9), 0);
    EXPECT_EQ(latch.report(), "over: in_5: 1 times, highest -5.0 dB\n");
    EXPECT_GE(OverLatch::startSweepFor(-30.0f), std::chrono::milliseconds(375));
    EXPECT_LT(OverLatch::startSweepFor(-30.0f), OverLatch::startSweepFor(-70.0f));
    EXPECT_LT(OverLatch::startSweepFor(0.0f), OverLatch::startSweepFor(-30.0f));
}

// Past the threshold the fall still goes on to the floor: until it has, a speaker's highest is its
// level, so that the fall's -20 dB of a quarter of a second in is no highest level; a sound then
// counts as an over, and once the fall has ended its peaks count as the highest.
TEST(OverLatch, TheStartUpFallIsNoHighestLevelUntilItHasReachedTheFloor) {
    OverLatch latch;
    std::array<float, 64> levels;
    levels.fill(-20.0f);
    levels[3] = 1.0f; // a sound over the threshold
    latch.update(levels, levels, true, false);
    levels.fill(-60.0f);
    latch.update(levels, levels, true, false);
    EXPECT_EQ(latch.highestSinceReset(0), -60.0f);
    EXPECT_EQ(latch.overCount(3), 1);
    levels.fill(-70.0f);
    levels[0] = -30.0f;
    latch.update(levels, levels, true, true);
    levels[0] = -70.0f;
    latch.update(levels, levels, true, true);
    EXPECT_EQ(latch.highestSinceReset(0), -30.0f);
    EXPECT_EQ(latch.highestSinceReset(1), -70.0f);
}

// A reset clears the latch and the highest level, one speaker or all, and keeps the run's count.
TEST(OverLatch, ResetClearsTheLatchAndTheHighestButNotTheCount) {
    OverLatch latch;
    std::array<float, 64> levels;
    levels.fill(-70.0f);
    latch.update(levels, levels, true, true);
    levels[1] = 3.0f;
    levels[2] = 1.0f;
    latch.update(levels, levels, true, true);
    levels[1] = -8.0f;
    levels[2] = -9.0f;
    latch.update(levels, levels, true, true);
    EXPECT_EQ(latch.highestSinceReset(1), 3.0f);
    EXPECT_EQ(latch.levelNow(1), -8.0f);
    latch.reset(1);
    EXPECT_FALSE(latch.latched(1));
    EXPECT_TRUE(latch.latched(2));
    EXPECT_EQ(latch.highestSinceReset(1), -8.0f);
    EXPECT_EQ(latch.highestSinceReset(2), 1.0f);
    latch.resetAll();
    EXPECT_FALSE(latch.latched(2));
    EXPECT_EQ(latch.highestSinceReset(2), -9.0f);
    EXPECT_EQ(latch.overCount(1), 1);
    EXPECT_EQ(latch.overCount(2), 1);
}

TEST(OverLatch, WritesLevelsWithSignAndOneDecimal) {
    EXPECT_EQ(OverLatch::signedTenths(-0.04f), "+0.0");
    EXPECT_EQ(OverLatch::signedTenths(0.05f), "+0.1");
    EXPECT_EQ(OverLatch::signedTenths(-12.46f), "-12.5");
    EXPECT_EQ(OverLatch::signedTenths(10.0f), "+10.0");
}

// With true peaks the highest level between the samples decides, while the level now stays the
// sample peak's; the report says which unit its highest levels have, and each turn's reading is kept.
TEST(OverLatch, TruePeaksBetweenQuieterSamplesLatchAndSaySo) {
    OverLatch latch(0.0f, true);
    std::array<float, 64> levels;
    levels.fill(-70.0f);
    std::array<float, 64> truePeaks = levels;
    levels[3] = -3.0f;
    truePeaks[3] = 0.04f;
    latch.update(levels, truePeaks, true, true);
    EXPECT_TRUE(latch.latched(3));
    EXPECT_EQ(latch.levelNow(3), -3.0f);
    EXPECT_EQ(latch.reading(3), 0.04f);
    EXPECT_EQ(latch.highestSinceReset(3), 0.04f);
    EXPECT_EQ(latch.report(), "over: in_3: 1 times, highest +0.0 dBTP\n");
    EXPECT_STREQ(latch.unit(), "dBTP");
    EXPECT_STREQ(OverLatch().unit(), "dB");
}

} // namespace
