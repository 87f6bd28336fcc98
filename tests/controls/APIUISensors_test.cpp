/*
 * Checks how an APIUI table turns "acc" and "gyr" metadata into controls that write a parameter's
 * zone, and how "screencolor" metadata makes zones into one packed colour. A Sensor row carries
 * the key, message and member pointers of one sensor; SensorTable uses them to build a two-slider
 * table and push readings through it, so one test body serves both sensors. Metadata is declared
 * before its slider is added, so that the slider can pick it up. Most expected values come from
 * the points -10, 0, 10 on a slider 0..100 starting at 50: on the up curve a reading of 5 gives
 * 75.
 */
#include "tests/controls/ExposedAPIUI.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstddef>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace {

// The accelerometer and the gyroscope are handled alike; every sensor test runs for both.
struct Sensor {
    const char* key;
    // Start of the line expected on stderr; the bad-text test appends the refused text and a
    // newline and compares the whole output.
    const char* message;
    void (APIUI::*propagate)(int, double);
    void (APIUI::*setConverter)(int, int, int, double, double, double);
    // Counts the controls on one axis, switched-off ones included, which is how the tests tell a
    // reshaped control from an added one.
    std::size_t (ExposedAPIUI::*controlCount)(int) const;
};

const Sensor kAcc{"acc", "incorrect acc metadata : ", &APIUI::propagateAcc, &APIUI::setAccConverter,
                  &ExposedAPIUI::accControlCount};
const Sensor kGyr{"gyr", "incorrect gyr metadata : ", &APIUI::propagateGyr, &APIUI::setGyrConverter,
                  &ExposedAPIUI::gyrControlCount};

// googletest finds this by argument type and uses it to print the parameter in test listings and
// failures, instead of dumping the struct's bytes.
void PrintTo(const Sensor& s, std::ostream* os) {
    *os << s.key;
}

// A slider 0..100 starting at 50 that declares `text` for one sensor, then a plain slider.
class SensorTable {
public:
    // The table is handed the addresses of fZone and fPlain, so the object has to stay where it
    // was built.
    SensorTable(const Sensor& sensor, const char* text) : fSensor(sensor) {
        fTable.declare(&fZone, sensor.key, text);
        fTable.addHorizontalSlider("tilt", &fZone, 50, 0, 100, 1);
        fTable.addHorizontalSlider("plain", &fPlain, 50, 0, 100, 1);
    }

    // The zone after feeding one reading, starting from -1.
    float feed(int axis, double reading) {
        // -1 lies outside the slider's 0..100, so getting it back means that no control wrote the
        // zone.
        fZone = -1;
        (fTable.*fSensor.propagate)(axis, reading);
        return fZone;
    }
    // Parameter 0 is the "tilt" slider, the first one added.
    void rebind(int axis, int curve, double amin, double amid, double amax) {
        (fTable.*fSensor.setConverter)(0, axis, curve, amin, amid, amax);
    }
    std::size_t controls(int axis) const { return (fTable.*fSensor.controlCount)(axis); }

    ExposedAPIUI fTable;

private:
    // A reference, so the Sensor must outlive this object; the tests pass one that lives inside
    // the googletest parameter.
    const Sensor& fSensor;
    float fZone = 0;
    float fPlain = 0;
};

class APIUISensor : public testing::TestWithParam<Sensor> {};

TEST_P(APIUISensor, ValidTextBindsTheParameterToOneAxis) {
    SensorTable t(GetParam(), "0 0 -10 0 10");
    // 5 is halfway from 0 to 10, so the value is halfway from 50 to 100.
    EXPECT_EQ(t.feed(0, 5), 75.0f);
    // A reading below the lowest point is held at the slider's minimum instead of running past it.
    EXPECT_EQ(t.feed(0, -20), 0.0f);
    EXPECT_EQ(t.feed(1, 5), -1.0f);
    EXPECT_EQ(t.feed(2, 5), -1.0f);
    EXPECT_EQ(t.controls(0), 1u); // the plain slider got none
}

TEST_P(APIUISensor, NumbersMayCarryFractionsAndExponentsAndTrailingTextIsIgnored) {
    SensorTable t(GetParam(), "2 3 -1e1 0.0 1E+1 more text");
    // Down-up goes from 100 at -10 to 0 at the middle point and back to 100 at 10, so these two
    // readings also show that -1e1, 0.0 and 1E+1 were read as -10, 0 and 10.
    EXPECT_EQ(t.feed(2, 0), 0.0f); // down-up curve
    EXPECT_EQ(t.feed(2, 10), 100.0f);
}

// The steps build on each other: each rebind starts from the controls the one before left behind,
// so their order matters.
TEST_P(APIUISensor, RebindingSwitchesOffReshapesOrCreates) {
    SensorTable t(GetParam(), "0 0 -10 0 10");

    t.rebind(1, 2, -10, 0, 10);
    EXPECT_EQ(t.feed(0, 5), -1.0f); // switched off
    // Up-down peaks at 100 for a reading of 0 and falls to 0 at 10; 5 is halfway down.
    EXPECT_EQ(t.feed(1, 5), 50.0f); // a new up-down control
    EXPECT_EQ(t.controls(1), 1u);

    t.rebind(1, 0, -10, 0, 10);
    EXPECT_EQ(t.feed(1, 5), 75.0f);
    EXPECT_EQ(t.controls(1), 1u); // reshaped, not another one

    // Axis -1 means no axis: it switches the parameter's controls off. The counts below stay at 1,
    // 1 and 0 because the controls are kept for later use.
    t.rebind(-1, 0, 0, 0, 0);
    for (int axis = 0; axis < APIUI::kAxisCount; ++axis) {
        EXPECT_EQ(t.feed(axis, 5), -1.0f) << axis;
    }
    EXPECT_EQ(t.controls(0), 1u);
    EXPECT_EQ(t.controls(1), 1u);
    EXPECT_EQ(t.controls(2), 0u);

    t.rebind(0, 1, -10, 0, 10);
    EXPECT_EQ(t.feed(0, 5), 25.0f); // the first control, back on with the down curve
    EXPECT_EQ(t.controls(0), 1u);
}

struct BadRequest {
    int axis;
    int curve;
};

void PrintTo(const BadRequest& r, std::ostream* os) {
    *os << "axis " << r.axis << " curve " << r.curve;
}

// Crosses both sensors with each bad request, 2 x 8 = 16 tests.
class APIUISensorBadRequest : public testing::TestWithParam<std::tuple<Sensor, BadRequest>> {};

TEST_P(APIUISensorBadRequest, IsRefusedWhole) {
    const auto& [sensor, request] = GetParam();
    SensorTable t(sensor, "0 0 -10 0 10");
    // The three points are valid, so a refusal can only come from the axis or the curve.
    t.rebind(request.axis, request.curve, -10, 0, 10);
    // A refused request must not switch the old control off first and then fail to make the new
    // one.
    EXPECT_EQ(t.feed(0, 5), 75.0f); // still bound as before
    for (int axis = 0; axis < APIUI::kAxisCount; ++axis) {
        EXPECT_EQ(t.controls(axis), axis == 0 ? 1u : 0u) << axis;
    }
    // Feeds the refused axis itself, up to INT_MAX and INT_MIN, so propagate must also ignore an
    // axis outside its range.
    EXPECT_EQ(t.feed(request.axis, 5), -1.0f);
}

// 3 and 4 are the first values past the last axis and the last curve. {-1, 7} pairs the valid "no
// axis" with a bad curve: the curve is checked even then, so the parameter stays bound.
INSTANTIATE_TEST_SUITE_P(Requests, APIUISensorBadRequest,
                         testing::Combine(testing::Values(kAcc, kGyr),
                                          testing::Values(BadRequest{3, 0}, BadRequest{-2, 0},
                                                          BadRequest{INT_MAX, 0}, BadRequest{INT_MIN, 0},
                                                          BadRequest{1, 4}, BadRequest{1, -1},
                                                          BadRequest{-1, 7}, BadRequest{1, INT_MIN})));

class APIUISensorBadText : public testing::TestWithParam<std::tuple<Sensor, const char*>> {};

TEST_P(APIUISensorBadText, IsReportedAndBindsNothing) {
    const auto& [sensor, text] = GetParam();
    // Capturing starts before the table is built because the constructor is what triggers the
    // message. The exact comparison also proves that it is reported once.
    testing::internal::CaptureStderr();
    SensorTable t(sensor, text);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), sensor.message + std::string(text) + "\n");
    for (int axis = 0; axis < APIUI::kAxisCount; ++axis) {
        EXPECT_EQ(t.controls(axis), 0u) << axis;
    }
    // Bad text costs the slider its sensor control only: the parameter is still recorded, and the
    // text can still be read back as metadata.
    EXPECT_EQ(t.fTable.getParamsCount(), 2);
    EXPECT_STREQ(t.fTable.getMetadata(0, sensor.key), text);
}

// Axis -1 is refused here although setAccConverter and setGyrConverter accept it: text can't ask
// for "no axis". The next rows break the order of the points: reversed, all equal, or a middle
// outside the two ends.
INSTANTIATE_TEST_SUITE_P(
    Texts, APIUISensorBadText,
    testing::Combine(testing::Values(kAcc, kGyr),
                     testing::Values("3 0 -10 0 10", "-1 0 -10 0 10", "0 4 -10 0 10", "0 -1 -10 0 10",
                                     "0 0 10 0 -10", "0 0 5 5 5", "0 0 -10 20 10", "0 0 -10 -20 10",
                                     // fewer than five readable numbers
                                     "0 0 -10 0", "0 0 -10 zero 10", "tilt", "1.5 0 -10 0 10",
                                     "99999999999 0 -10 0 10", "0 0 nan 0 10")));

INSTANTIATE_TEST_SUITE_P(Sensors, APIUISensor, testing::Values(kAcc, kGyr));

TEST(APIUISensors, AccAndGyrOnOneParameterWarnAndBindBoth) {
    float zone = 0;
    ExposedAPIUI table;
    table.declare(&zone, "acc", "0 0 -10 0 10");
    table.declare(&zone, "gyr", "1 1 -10 0 10");
    // The warning is expected from adding the slider, when both declarations are known, so
    // capturing starts after the declares.
    testing::internal::CaptureStderr();
    table.addVerticalSlider("tilt", &zone, 50, 0, 100, 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "warning : 'acc' and 'gyr' metadata used for the same tilt parameter !!\n");

    table.propagateAcc(0, 5);
    EXPECT_EQ(zone, 75.0f);
    table.propagateGyr(1, 5);
    // The gyroscope uses the down curve on axis 1, so 5 gives 25. Both sensors write the same zone
    // and the latest reading wins.
    EXPECT_EQ(zone, 25.0f);

    // Unbinding one sensor leaves the other alone.
    table.setAccConverter(0, -1, 0, 0, 0, 0);
    // The zone already holds 25 from the gyroscope; an accelerometer control still switched on
    // would put it back to 75.
    table.propagateAcc(0, 5);
    EXPECT_EQ(zone, 25.0f);
    table.propagateGyr(1, -5);
    EXPECT_EQ(zone, 75.0f);
}

struct ColorParam {
    const char* color;
    float min, max, value;
};

// One table of colour parameters with the packed 0xRRGGBB result, or -1 when no component was
// claimed, and the complete stderr text expected while the table is built.
struct ColorCase {
    // Becomes part of the test's name, so it must be unique and made of letters, digits and
    // underscores.
    const char* name;
    std::vector<ColorParam> params;
    int color;
    std::string messages;
};

void PrintTo(const ColorCase& c, std::ostream* os) {
    *os << c.name;
}

class APIUIScreenColor : public testing::TestWithParam<ColorCase> {};

TEST_P(APIUIScreenColor, PacksTheFirstClaimOfEachComponent) {
    const ColorCase& c = GetParam();
    // Sized once before the loop: the table keeps the address of each element, and growing the
    // vector would move them.
    std::vector<float> zones(c.params.size());
    APIUI table;
    testing::internal::CaptureStderr();
    for (std::size_t i = 0; i < c.params.size(); ++i) {
        const ColorParam& p = c.params[i];
        zones[i] = p.value;
        table.declare(&zones[i], "screencolor", p.color);
        // The slider's initial value is its minimum, not p.value. The colour comes from what the
        // zone holds, so adding a slider must leave the zone alone.
        table.addHorizontalSlider(("c" + std::to_string(i)).c_str(), &zones[i], p.min, p.min, p.max, 0.01f);
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.messages);
    EXPECT_EQ(table.getScreenColor(), c.color);
}

// A component is its zone's place in the range times 255, cut to an integer: 0.5 gives 127.5,
// hence 0x7f, and 128 in 0..255 gives 0x80. White claims all three components, so it is refused
// once red is taken, and blue is refused after white. Names are case-sensitive.
INSTANTIATE_TEST_SUITE_P(
    Colors, APIUIScreenColor,
    testing::Values(ColorCase{"none", {}, -1, ""}, ColorCase{"white", {{"white", 0, 1, 0.5f}}, 0x7f7f7f, ""},
                    ColorCase{"green_only", {{"green", 0, 1, 1}}, 0x00ff00, ""},
                    ColorCase{"three_components",
                              {{"red", 0, 1, 1}, {"green", 0, 255, 128}, {"blue", -1, 1, -1}},
                              0xff8000,
                              ""},
                    ColorCase{"second_red",
                              {{"red", 0, 1, 1}, {"red", 0, 1, 0}},
                              0xff0000,
                              "incorrect screencolor metadata : red\n"},
                    ColorCase{"white_after_red",
                              {{"red", 0, 1, 0.5f}, {"white", 0, 1, 1}},
                              0x7f0000,
                              "incorrect screencolor metadata : white\n"},
                    ColorCase{"blue_after_white",
                              {{"white", 0, 1, 1}, {"blue", 0, 1, 0}},
                              0xffffff,
                              "incorrect screencolor metadata : blue\n"},
                    ColorCase{
                        "unknown",
                        {{"Red", 0, 1, 1}, {"pink", 0, 1, 1}},
                        -1,
                        "incorrect screencolor metadata : Red\nincorrect screencolor metadata : pink\n"}),
    [](const testing::TestParamInfo<ColorCase>& c) { return std::string(c.param.name); });

TEST(APIUISensors, ScreenColorFollowsTheZone) {
    float zone = -70;
    APIUI table;
    table.declare(&zone, "screencolor", "blue");
    table.addVerticalBargraph("level", &zone, -70, 10);
    // The zone is at its minimum, so blue is 0. That differs from the -1 of a table without any
    // colour.
    EXPECT_EQ(table.getScreenColor(), 0);
    zone = 10;
    // No call tells the table about the change: the zone is read again at each request.
    EXPECT_EQ(table.getScreenColor(), 0xff);
}

} // namespace
