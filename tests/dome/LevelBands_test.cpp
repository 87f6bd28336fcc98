/*
 * Checks how a level in dB is sorted into a numbered band, and how the bands' pictures are sized
 * and placed. bandCases builds the levels from a table of edges, and the parameterized test runs
 * levelBand on each one. A separate test compares the picture offsets with one another and with a
 * meter position at the window's edge.
 */
#include "dome/LevelBands.h"
#include "dome/MeterLayout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>
#include <limits>
#include <vector>

namespace {

struct BandCase {
    float level;
    int band;
};

// Nine significant digits tell any two floats apart, so an edge and its nearest neighbour print
// differently.
void PrintTo(const BandCase& c, std::ostream* os) {
    *os << std::setprecision(9) << c.level << " dB";
}

class LevelBand : public testing::TestWithParam<BandCase> {};

TEST_P(LevelBand, EachBandHoldsItsLowerEdge) {
    EXPECT_EQ(levelBand(GetParam().level), GetParam().band);
}

// Every edge, the nearest floats on either side of it, and the ends of the meter's range.
std::vector<BandCase> bandCases() {
    struct Edge {
        float db;
        int bandAbove;
    };
    constexpr Edge kEdges[] = {{-50, 2}, {-40, 3}, {-35, 4}, {-25, 5}, {-20, 6}, {-10, 7}};
    constexpr float kInf = std::numeric_limits<float>::infinity();
    // Infinities land in the end bands 1 and 7, while NaN, which has no place in the order, gets
    // band 0.
    std::vector<BandCase> cases = {{-76, 1},
                                   {-70, 1},
                                   {0, 7},
                                   {10, 7},
                                   {-kInf, 1},
                                   {kInf, 7},
                                   {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (const Edge& edge : kEdges) {
        // An edge belongs to the band above it: -40 gives 3, the float just below it 2.
        cases.push_back({std::nextafter(edge.db, -kInf), edge.bandAbove - 1});
        cases.push_back({edge.db, edge.bandAbove});
        cases.push_back({std::nextafter(edge.db, kInf), edge.bandAbove});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelBand, testing::ValuesIn(bandCases()));

TEST(LevelBands, MarksGrowWithTheBandAndTheLoudestReachesPastTheWindowEdge) {
    for (std::size_t b = 1; b < kBandPictures.size(); ++b) {
        EXPECT_GT(kBandPictures[b].offset, kBandPictures[b - 1].offset);
    }
    // Channel 11 sits at the left edge: its loudest mark's corner lies outside the window.
    const float d = static_cast<float>(kBandPictures[6].offset);
    // Pictures are indexed by band minus one, so index 6 is band 7.
    EXPECT_EQ(kMeterLayout[11].x - d, -52.0f);
    EXPECT_EQ(kMeterLayout[11].y - d, 158.0f);
}

} // namespace
