#include "controls/Interpolator.h"
#include "controls/Interpolator3pt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();

void expectSameValue(double actual, double expected) {
    if (std::isnan(expected)) {
        EXPECT_TRUE(std::isnan(actual)) << actual;
    } else {
        EXPECT_DOUBLE_EQ(actual, expected);
    }
}

struct LineCase {
    double x1, x2, y1, y2;
    double in, out;
};

void PrintTo(const LineCase& c, std::ostream* os) {
    *os << "(" << c.x1 << ", " << c.x2 << ") -> (" << c.y1 << ", " << c.y2 << ") at " << c.in;
}

class InterpolatorMap : public testing::TestWithParam<LineCase> {};

TEST_P(InterpolatorMap, ClampsThenMapsOntoTheLineThroughBothPoints) {
    const LineCase& c = GetParam();
    expectSameValue(Interpolator(c.x1, c.x2, c.y1, c.y2)(c.in), c.out);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, InterpolatorMap,
    testing::Values(
        // A one-point source maps everything to the middle of the target.
        LineCase{0, 0, 2, 4, -5, 3}, LineCase{0, 0, 2, 4, 0, 3}, LineCase{0, 0, 2, 4, 7, 3},
        // A reversed source keeps the line through (1, 10) and (0, 20), clamped into [0, 1].
        LineCase{1, 0, 10, 20, 1, 10}, LineCase{1, 0, 10, 20, 0, 20}, LineCase{1, 0, 10, 20, 0.25, 17.5},
        LineCase{1, 0, 10, 20, 5, 10}, LineCase{1, 0, 10, 20, -3, 20}, LineCase{0, 10, 0, 100, 2.5, 25},
        LineCase{0, 10, 0, 100, 11, 100},
        // NaN compares with neither bound, so it passes the clamp.
        LineCase{0, 1, 0, 10, kNaN, kNaN}));

TEST(Interpolator, GetLowHighReportsTheSortedSourceBounds) {
    double lo = -1, hi = -1;
    Interpolator(1, 0, 10, 20).getLowHigh(lo, hi);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 1);
}

class Interpolator3ptMap : public testing::TestWithParam<LineCase> {};

// x1, x2 hold the sensor points -10, 0 (x3 is 10) and y1, y2 the targets 0, 50 (y3 is 100).
TEST_P(Interpolator3ptMap, JoinsTwoSegmentsAtTheMiddle) {
    const LineCase& c = GetParam();
    expectSameValue(Interpolator3pt(c.x1, c.x2, 10, c.y1, c.y2, 100)(c.in), c.out);
}

INSTANTIATE_TEST_SUITE_P(Segments, Interpolator3ptMap,
                         testing::Values(LineCase{-10, 0, 0, 50, -20, 0}, LineCase{-10, 0, 0, 50, -5, 25},
                                         LineCase{-10, 0, 0, 50, 0, 50}, LineCase{-10, 0, 0, 50, 5, 75},
                                         LineCase{-10, 0, 0, 50, 20, 100},
                                         // The first segment is one point wide and would give 25 at
                                         // the middle: the middle belongs to the second one.
                                         LineCase{0, 0, 0, 50, 0, 50}, LineCase{0, 0, 0, 50, -1, 25}));

TEST(Interpolator3pt, ReportsTheMiddleAsTheSecondSegmentsLowBound) {
    double x1 = 0, x2 = 0, x3 = 0;
    Interpolator3pt(0, 5, 3, 0, 1, 2).getMappingValues(x1, x2, x3);
    EXPECT_EQ(x1, 0);
    EXPECT_EQ(x2, 3);
    EXPECT_EQ(x3, 5);
}

} // namespace
