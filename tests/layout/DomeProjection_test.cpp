// The plan's geometry: the zenith at the centre, distance from it proportional to 90 - elevation,
// the front up, positive azimuths to the left.
#include "layout/DomeProjection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr int kWidth = 601;
constexpr int kHeight = 451;
constexpr float kMargin = 24.0f;

Speaker at(double azimuth, double elevation, bool imaginary = false) {
    return {azimuth, elevation, 1, imaginary};
}

SpeakerLayout layoutOf(std::vector<Speaker> speakers) {
    return {"test", std::move(speakers)};
}

struct PointCase {
    double azimuth;
    double elevation;
    float dx; // from the centre, in units of the ear-level radius; y downwards
    float dy;
};

void PrintTo(const PointCase& c, std::ostream* os) {
    *os << "azimuth " << c.azimuth << ", elevation " << c.elevation;
}

class Projected : public testing::TestWithParam<PointCase> {};

// An ear-level layout fills the shorter side: its ring ends `margin` pixels inside it.
TEST_P(Projected, FallsWhereTheDomeSeenFromAboveHasIt) {
    const DomeProjection plan(layoutOf({at(0, 0)}), kWidth, kHeight, kMargin);
    const float earLevel = static_cast<float>(kHeight / 2) - kMargin;
    ASSERT_FLOAT_EQ(plan.radiusOf(0.0), earLevel);
    const PlanPoint p = plan.project(at(GetParam().azimuth, GetParam().elevation));
    EXPECT_NEAR(p.x, plan.centre().x + GetParam().dx * earLevel, 0.5f);
    EXPECT_NEAR(p.y, plan.centre().y + GetParam().dy * earLevel, 0.5f);
    EXPECT_EQ(p.x, std::round(p.x)) << "whole pixels";
}

const float kHalfDiagonal = static_cast<float>(std::sqrt(0.5));

INSTANTIATE_TEST_SUITE_P(Directions, Projected,
                         testing::Values(PointCase{0, 0, 0, -1},    // the front is up
                                         PointCase{90, 0, -1, 0},   // positive azimuths are to the left
                                         PointCase{-90, 0, 1, 0},   // negative to the right
                                         PointCase{180, 0, 0, 1},   // behind is down
                                         PointCase{450, 0, -1, 0},  // wrapped
                                         PointCase{-270, 0, -1, 0}, // wrapped the other way
                                         PointCase{45, 45, -0.5f * kHalfDiagonal,
                                                   -0.5f * kHalfDiagonal}, // halfway up
                                         PointCase{123, 90, 0, 0}));       // the zenith, whatever its azimuth

// Speakers below ear level sit outside its ring, and the lowest one sets the scale.
TEST(DomeProjection, FitsTheLowestSpeakerAndPutsItOutsideEarLevel) {
    const DomeProjection plan(layoutOf({at(0, 0), at(180, -30), at(0, -90, true)}), kWidth, kHeight, kMargin);
    const float room = static_cast<float>(kHeight / 2) - kMargin;
    EXPECT_FLOAT_EQ(plan.radiusOf(-30.0), room) << "the imaginary nadir takes no room";
    EXPECT_FLOAT_EQ(plan.radiusOf(0.0), room * 90.0f / 120.0f);
    EXPECT_NEAR(plan.project(at(180, -30)).y, plan.centre().y + room, 0.5f);
}

TEST(RingElevations, OneRingPerElevationUsedWithEarLevelAlwaysAndNoZenithRing) {
    const SpeakerLayout layout = layoutOf(
        {at(0, 30.4), at(90, 30.0), at(0, 90), at(180, 60), at(0, -20), at(0, -60, true), at(0, 29.2)});
    EXPECT_EQ(ringElevations(layout), (std::vector<double>{60, 30.4, 29.2, 0, -20}));
    EXPECT_EQ(ringElevations(layoutOf({at(0, 0.4), at(90, -0.3)})), std::vector<double>{0})
        << "elevations just off ear level are its ring";
    EXPECT_EQ(ringElevations(layoutOf({at(0, 90)})), std::vector<double>{0});
}

} // namespace
