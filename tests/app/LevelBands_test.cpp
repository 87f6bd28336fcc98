/*
 * Checks, without a window or a server, which band a level in dB falls in and how far each band's
 * mark reaches from its meter's point.
 */
#include "app/LevelBands.h"
#include "app/MeterLayout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

struct BandCase {
    float level;
    // 0 means no band, so no mark; 1 is the quietest and 7 the loudest.
    int band;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BandCase.
void PrintTo(const BandCase& c, std::ostream* os) {
    *os << c.level << " dB";
}

class LevelBand : public testing::TestWithParam<BandCase> {};

TEST_P(LevelBand, StrictBoundsLeaveExactEdgesWithoutAMark) {
    EXPECT_EQ(levelBand(GetParam().level), GetParam().band);
}

// Edges are paired with near neighbours: -50.01 gives 1, -50 gives 0, -49.99 gives 2. NaN fails
// every ordered comparison, so it must land in no band.
INSTANTIATE_TEST_SUITE_P(Levels, LevelBand,
                         testing::Values(BandCase{-76, 1}, BandCase{-70, 1}, BandCase{-50.01f, 1},
                                         BandCase{-50, 0}, BandCase{-49.99f, 2}, BandCase{-40, 0},
                                         BandCase{-39.9f, 3}, BandCase{-35, 0}, BandCase{-30, 4},
                                         BandCase{-25, 0}, BandCase{-22, 5}, BandCase{-20, 0},
                                         BandCase{-15, 6}, BandCase{-10, 0}, BandCase{-9.99f, 7},
                                         BandCase{0, 7}, BandCase{10, 7},
                                         BandCase{std::numeric_limits<float>::quiet_NaN(), 0},
                                         BandCase{-std::numeric_limits<float>::infinity(), 1}));

TEST(LevelBands, MarksGrowWithTheBandAndTheLoudestReachesPastTheWindowEdge) {
    // Starts at 1 because each offset is compared with the one before it; equal offsets fail too.
    for (std::size_t b = 1; b < kBandPictures.size(); ++b) {
        EXPECT_GT(kBandPictures[b].offset, kBandPictures[b - 1].offset);
    }
    // Channel 11 sits at the left edge: its loudest mark's corner lies outside the window.
    const float d = static_cast<float>(kBandPictures[6].offset);
    EXPECT_EQ(kMeterLayout[11].x - d, -52.0f);
    EXPECT_EQ(kMeterLayout[11].y - d, 158.0f);
}

} // namespace
