/*
 * Checks four curves that map a sensor range onto a processor range through three points, and back
 * again. One helper builds a curve from its number, and both the case tables and the reshape test
 * use it. The tables check single values in each direction, while the reshape test compares a
 * curve given new points with one built from them.
 */
#include "controls/AccDownConverter.h"
#include "controls/AccDownUpConverter.h"
#include "controls/AccUpConverter.h"
#include "controls/AccUpDownConverter.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

namespace {

// Indexed by the same curve numbers that makeCurve switches on, so the two must stay in step.
const char* const kCurveNames[] = {"up", "down", "up-down", "down-up"};

std::unique_ptr<UpdatableValueConverter> makeCurve(int curve, double amin, double amid, double amax,
                                                   double fmin, double fmid, double fmax) {
    switch (curve) {
    case 0:
        return std::make_unique<AccUpConverter>(amin, amid, amax, fmin, fmid, fmax);
    case 1:
        return std::make_unique<AccDownConverter>(amin, amid, amax, fmin, fmid, fmax);
    case 2:
        return std::make_unique<AccUpDownConverter>(amin, amid, amax, fmin, fmid, fmax);
    // Any number other than 0, 1 or 2 gives the down-up curve; the tables use 3 for it.
    default:
        return std::make_unique<AccDownUpConverter>(amin, amid, amax, fmin, fmid, fmax);
    }
}

// Sensor points -10, 0, 10; processor points 0, fmid, 100.
struct CurveCase {
    int curve;
    double fmid;
    bool toProcessor; // ui2morva, else morva2ui
    double in;
    double out;
};

void PrintTo(const CurveCase& c, std::ostream* os) {
    *os << kCurveNames[c.curve] << " (middle " << c.fmid << ") " << (c.toProcessor ? "ui2morva" : "morva2ui")
        << "(" << c.in << ")";
}

class SensorCurve : public testing::TestWithParam<CurveCase> {};

TEST_P(SensorCurve, MapsThroughItsPoints) {
    const CurveCase& c = GetParam();
    const auto converter = makeCurve(c.curve, -10, 0, 10, 0, c.fmid, 100);
    EXPECT_DOUBLE_EQ(c.toProcessor ? converter->ui2morva(c.in) : converter->morva2ui(c.in), c.out);
}

// Readings outside the sensor range are clamped, so -20 gives the same 0 as -10. The up curve at 5
// is halfway through its second segment and gives 50 + 25 = 75. The two-way curves ignore the
// middle processor point: up-down gives 50 at -5 whether that point is 50 or 7.
INSTANTIATE_TEST_SUITE_P(Readings, SensorCurve,
                         testing::Values(CurveCase{0, 50, true, -20, 0}, CurveCase{0, 50, true, -10, 0},
                                         CurveCase{0, 50, true, 0, 50}, CurveCase{0, 50, true, 5, 75},
                                         CurveCase{0, 50, true, 10, 100}, CurveCase{0, 50, true, 20, 100},
                                         CurveCase{1, 50, true, -10, 100}, CurveCase{1, 50, true, 0, 50},
                                         CurveCase{1, 50, true, 10, 0}, CurveCase{2, 50, true, -10, 0},
                                         CurveCase{2, 50, true, -5, 50}, CurveCase{2, 50, true, 0, 100},
                                         CurveCase{2, 50, true, 5, 50}, CurveCase{2, 50, true, 10, 0},
                                         CurveCase{2, 7, true, -5, 50}, CurveCase{2, 7, true, 0, 100},
                                         CurveCase{3, 50, true, -10, 100}, CurveCase{3, 50, true, 0, 0},
                                         CurveCase{3, 50, true, 10, 100}, CurveCase{3, 7, true, 0, 0}));

// On the up curve 25 lies halfway from 0 to 50 and gives -5, halfway from -10 to 0. For the
// two-way curves morva2ui does not undo ui2morva: up-down turns reading 0 into 100, but 100 goes
// back to 10.
INSTANTIATE_TEST_SUITE_P(
    ProcessorValues, SensorCurve,
    testing::Values(CurveCase{0, 50, false, 25, -5}, CurveCase{0, 50, false, 75, 5},
                    CurveCase{1, 50, false, 0, 10}, CurveCase{1, 50, false, 100, -10},
                    // The two-way curves map the processor range linearly onto the sensor range.
                    CurveCase{2, 50, false, 0, -10}, CurveCase{2, 50, false, 100, 10},
                    CurveCase{2, 7, false, 50, 0}, CurveCase{3, 50, false, 0, -10},
                    CurveCase{3, 50, false, 100, 10}));

class SensorCurveReshape : public testing::TestWithParam<int> {};

TEST_P(SensorCurveReshape, MatchesAFreshCurveAndKeepsItsOnOffFlag) {
    const auto reshaped = makeCurve(GetParam(), -10, 0, 10, 0, 50, 100);
    reshaped->setActive(false);
    // All six points differ from the old ones, so one left unchanged would show. The middle 0.5 is
    // off centre, which makes the segments 1.5 and 0.5 wide and exposes a mix-up between them.
    reshaped->setMappingValues(-1, 0.5, 1, 20, 30, 40);
    const auto fresh = makeCurve(GetParam(), -1, 0.5, 1, 20, 30, 40);

    EXPECT_FALSE(reshaped->getActive());
    double amin = 0, amid = 0, amax = 0;
    reshaped->getMappingValues(amin, amid, amax);
    EXPECT_EQ(amin, -1);
    EXPECT_EQ(amid, 0.5);
    EXPECT_EQ(amax, 1);
    // Covers a reading below the range, both ends, the middle point and a reading inside each
    // segment. The comparison is exact because both curves should work from identical points.
    for (double reading : {-2.0, -1.0, 0.0, 0.5, 0.75, 1.0}) {
        EXPECT_EQ(reshaped->ui2morva(reading), fresh->ui2morva(reading)) << reading;
    }
    for (double value : {20.0, 25.0, 30.0, 40.0}) {
        EXPECT_EQ(reshaped->morva2ui(value), fresh->morva2ui(value)) << value;
    }
}

// The end of the range is exclusive, so this runs curves 0 to 3; another curve needs a higher
// bound. GoogleTest does not accept hyphens in these names, so "up-down" could not serve as one.
INSTANTIATE_TEST_SUITE_P(Curves, SensorCurveReshape, testing::Range(0, 4),
                         [](const testing::TestParamInfo<int>& c) { return std::to_string(c.param); });

} // namespace
