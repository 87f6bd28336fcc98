// The walk orders over the dome plan's 64 speakers.
#include "tools/walk/WalkOrder.h"

#include "dome/MeterLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

namespace {

// The rings as the background picture shows them: the speaker at the plan's centre (the dome's
// top), then each drawn ellipse's speakers, from the innermost out to the four corners.
const std::vector<std::set<int>> kRings = {
    {2},
    {0, 1, 8, 22, 44},
    {3, 4, 7, 13, 14, 15, 16, 17, 18, 19, 20, 21, 42, 43, 54, 55, 56, 62, 63},
    {9, 10, 29, 30, 37, 38, 48, 49, 50, 51, 52, 53, 57, 58, 59, 60, 61},
    {5, 6, 27, 28, 35, 36},
    {11, 12, 25, 26, 33, 34, 39, 40, 41, 45, 46, 47},
    {23, 24, 31, 32},
};

// Clockwise on the screen from straight up, as seen from the plan's centre.
double clockwiseFromTop(int channel) {
    const MeterPosition& p = kMeterLayout[static_cast<std::size_t>(channel)];
    const double a = std::atan2(p.x - 307.0, 222.0 - p.y);
    return a < 0 ? a + 2 * M_PI : a;
}

TEST(WalkOrder, ChannelOrderIsZeroToSixtyThree) {
    const auto order = walkOrder(WalkOrder::channel);
    for (int i = 0; i < 64; ++i) {
        EXPECT_EQ(order[static_cast<std::size_t>(i)], i);
    }
}

TEST(WalkOrder, RingOrderVisitsEveryChannelOnceRingByRingFromTheTopDown) {
    const auto order = walkOrder(WalkOrder::ring);
    std::vector<int> sorted(order.begin(), order.end());
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < 64; ++i) {
        ASSERT_EQ(sorted[static_cast<std::size_t>(i)], i) << "not a permutation of 0..63";
    }
    std::size_t next = 0;
    for (std::size_t ring = 0; ring < kRings.size(); ++ring) {
        const std::set<int> visited(order.begin() + next, order.begin() + next + kRings[ring].size());
        EXPECT_EQ(visited, kRings[ring]) << "ring " << ring;
        for (std::size_t k = next + 1; k < next + kRings[ring].size(); ++k) {
            EXPECT_LE(clockwiseFromTop(order[k - 1]), clockwiseFromTop(order[k]))
                << "ring " << ring << ": " << order[k - 1] << " before " << order[k];
        }
        next += kRings[ring].size();
    }
}

TEST(WalkOrder, RingOrderStartsAtTheTopAndSweepsTheFirstRingFromTwelveOClock) {
    const auto order = walkOrder(WalkOrder::ring);
    // 1 and 8 lie in one direction (3 o'clock): the inner one first.
    const std::vector<int> start(order.begin(), order.begin() + 6);
    EXPECT_EQ(start, (std::vector<int>{2, 22, 1, 8, 44, 0}));
}

} // namespace
