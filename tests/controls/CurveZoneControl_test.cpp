/*
 * Checks that a CurveZoneControl maps a sensor reading through one of four curves into the zone it
 * was given, and how it treats bad curve numbers, reshaping and being switched off. makeControl
 * builds the control on a local zone, update feeds a reading and the zone shows the result. Zones
 * start at -1, outside 0..100, so an untouched zone can't pass for a mapped value.
 */
#include "controls/CurveZoneControl.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// Sensor points -10, 0, 10 onto a parameter with min 0, init 50, max 100.
CurveZoneControl makeControl(float* zone, int curve) {
    // The control keeps the pointer, so the zone must outlive it.
    return CurveZoneControl(zone, curve, -10, 0, 10, 0, 50, 100);
}

struct SelectedCase {
    int curve;
    // At 7.5 the four curves give four different values; at 5 up-down and down-up would both give
    // 50.
    float atSevenAndAHalf;
};

class CurveZoneControlSelected : public testing::TestWithParam<SelectedCase> {};

TEST_P(CurveZoneControlSelected, UpdateWritesTheSelectedCurvesValue) {
    float zone = -1;
    CurveZoneControl control = makeControl(&zone, GetParam().curve);
    EXPECT_EQ(control.getCurve(), GetParam().curve);
    EXPECT_EQ(control.getZone(), &zone);
    control.update(7.5);
    EXPECT_EQ(zone, GetParam().atSevenAndAHalf);
}

INSTANTIATE_TEST_SUITE_P(Curves, CurveZoneControlSelected,
                         testing::Values(SelectedCase{0, 87.5f}, SelectedCase{1, 12.5f},
                                         SelectedCase{2, 25.0f}, SelectedCase{3, 75.0f}));

class CurveZoneControlBadCurve : public testing::TestWithParam<int> {};

TEST_P(CurveZoneControlBadCurve, ConstructionSelectsTheUpCurveAndReshapingChangesNothing) {
    float zone = -1;
    CurveZoneControl built = makeControl(&zone, GetParam());
    EXPECT_EQ(built.getCurve(), 0);
    built.update(7.5);
    EXPECT_EQ(zone, 87.5f);

    CurveZoneControl reshaped = makeControl(&zone, 2);
    // A bad curve makes the whole call void. Had the new points -1, 0, 1 been taken, 7.5 would lie
    // past the last one and give 0 instead of 25.
    reshaped.setMappingValues(GetParam(), -1, 0, 1, 0, 50, 100);
    EXPECT_EQ(reshaped.getCurve(), 2);
    double amin = 0, amid = 0, amax = 0;
    reshaped.getMappingValues(amin, amid, amax);
    EXPECT_EQ(amin, -10);
    EXPECT_EQ(amax, 10);
    reshaped.update(7.5);
    EXPECT_EQ(zone, 25.0f);
}

INSTANTIATE_TEST_SUITE_P(OutOfRange, CurveZoneControlBadCurve, testing::Values(-1, 4, INT_MIN, INT_MAX));

TEST(CurveZoneControl, SwitchedOffItLeavesTheZoneAloneAndGetActiveIsAlwaysFalse) {
    float zone = -1;
    CurveZoneControl control = makeControl(&zone, 0);
    EXPECT_FALSE(control.getActive());
    control.setActive(false);
    EXPECT_FALSE(control.getActive());
    control.update(5);
    EXPECT_EQ(zone, -1.0f);
    control.setActive(true);
    EXPECT_FALSE(control.getActive());
    control.update(5);
    EXPECT_EQ(zone, 75.0f);
}

TEST(CurveZoneControl, ReshapingACurveSelectsIt) {
    float zone = -1;
    CurveZoneControl control = makeControl(&zone, 0);
    control.setMappingValues(2, -1, 0, 1, 0, 50, 100);
    EXPECT_EQ(control.getCurve(), 2);
    double amin = 0, amid = 0, amax = 0;
    control.getMappingValues(amin, amid, amax);
    EXPECT_EQ(amin, -1);
    EXPECT_EQ(amid, 0);
    EXPECT_EQ(amax, 1);
    // Halfway down from 100 at 0 to 0 at 1. The up curve would give 75 with these points.
    control.update(0.5);
    EXPECT_EQ(zone, 50.0f);
}

} // namespace
