#include "reading/PeakHold.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using namespace std::chrono_literals;
using Clock = PeakHold::Clock;

std::array<int, PeakHold::kMeters> allIn(int band) {
    std::array<int, PeakHold::kMeters> bands{};
    bands.fill(band);
    return bands;
}

// Meter 9 peaks in band 7, falls to band 4 for a while, then to the floor: the hold shows the
// highest band within the last 2 s at every moment, stepping down to band 4 (not to the floor)
// when the peak has aged out, while the other meters, always quiet, hold band 1.
TEST(PeakHold, HoldsTheHighestBandOfTheLastHoldTime) {
    PeakHold hold(2s);
    const Clock::time_point t0 = Clock::time_point{} + 1h;
    struct Step {
        Clock::duration at;
        int band; // meter 9's band at that moment
        int held; // what the hold shows for meter 9 after it
    };
    const Step steps[] = {
        {0ms, 7, 7},    {500ms, 4, 7},  {1500ms, 4, 7}, {1600ms, 1, 7}, {2000ms, 1, 7},
        {2001ms, 1, 4}, {3500ms, 1, 4}, {3601ms, 1, 1}, {4000ms, 0, 1},
    };
    for (const Step& step : steps) {
        auto bands = allIn(1);
        bands[9] = step.band;
        hold.update(t0 + step.at, bands);
        EXPECT_EQ(hold.held(9), step.held) << "at " << std::chrono::duration<double>(step.at).count() << " s";
        EXPECT_EQ(hold.held(10), 1);
    }
}

TEST(PeakHold, AMeterThatNeverShowedABandHoldsNone) {
    PeakHold hold(1s);
    hold.update(Clock::time_point{} + 1h, allIn(0));
    for (std::size_t n = 0; n < PeakHold::kMeters; ++n) {
        EXPECT_EQ(hold.held(n), 0);
    }
}

} // namespace
