#include "live/LevelHistory.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace std::chrono_literals;

std::array<float, 64> allAt(float db) {
    std::array<float, 64> levels;
    levels.fill(db);
    return levels;
}

// Each tenth of a second keeps the highest of its readings, and becomes the newest once it has
// passed; a step that passed without a reading reads as none, and a minute later the oldest are
// gone, the length never changing.
TEST(LevelHistory, KeepsTheHighestOfEachTenthForAMinute) {
    LevelHistory history;
    const auto t0 = LevelHistory::Clock::time_point{} + 1h;
    EXPECT_EQ(history.channel(9).size(), 600u);
    EXPECT_TRUE(std::isnan(history.channel(9).back())) << "nothing read yet";

    std::array<float, 64> levels = allAt(-70.0f);
    levels[9] = -3.0f;
    history.record(t0, levels);
    levels[9] = -1.0f;
    history.record(t0 + 40ms, levels);
    levels[9] = -20.0f;
    history.record(t0 + 90ms, levels);
    EXPECT_TRUE(std::isnan(history.channel(9).back())) << "the step has not ended";
    history.record(t0 + 100ms, allAt(-60.0f));
    EXPECT_EQ(history.channel(9).back(), -1.0f);
    EXPECT_EQ(history.channel(8).back(), -70.0f);

    history.record(t0 + 350ms, allAt(-50.0f)); // the step of 200..300 ms had no reading
    const LevelHistory::Levels nine = history.channel(9);
    EXPECT_TRUE(std::isnan(nine[599]));
    EXPECT_EQ(nine[598], -60.0f);
    EXPECT_EQ(nine[597], -1.0f);

    // A minute on, the step of 300..400 ms is the oldest kept; the readings since are gone with the
    // steps that passed without any.
    history.record(t0 + 60s + 350ms, allAt(-40.0f));
    const LevelHistory::Levels later = history.channel(9);
    EXPECT_EQ(later.size(), 600u);
    EXPECT_EQ(later[0], -50.0f);
    EXPECT_TRUE(std::isnan(later[1]));
    EXPECT_TRUE(std::isnan(later[599]));
}

} // namespace
