/*
 * Replays a control description into an APIUI table and checks what the table records: addresses,
 * labels, types, ranges, steps, metadata and scale converters, then lookups, values and bad
 * indexes. Panel holds the zones and the description; the APIUITest fixture replays it before each
 * test, and parameterized suites add a row of expectations to that fixture. Parameter numbers
 * follow the order of the add calls, so inserting a control in describe shifts the indexes the
 * rows rely on. The last test describes the real level meter instead of the panel.
 */
#include "tests/controls/ExposedAPIUI.h"

#include "processing/MeterTokens.h"
#include "processing/mydsp.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <ostream>
#include <string>

namespace {

// A small processor's control description, replayed the way a processor replays it.
struct Panel {
    // The table reads and writes these floats through their addresses, so the panel has to outlive
    // it.
    std::array<float, 11> zones{};
    Soundfile* sample = nullptr;

    void describe(UI& ui) {
        ui.openVerticalBox("Synth");
        ui.addButton("play", &zones[0]);
        ui.addCheckButton("loop", &zones[1]);
        ui.declare(&zones[2], "scale", "log");
        ui.declare(&zones[2], "unit", "Hz");
        // Same key twice on one zone: the metadata test expects this later value to win.
        ui.declare(&zones[2], "unit", "hertz");
        ui.addVerticalSlider("freq", &zones[2], 440, 20, 20000, 1);
        ui.declare(nullptr, "tooltip", "low pass"); // before the group: belongs to cutoff
        ui.openHorizontalBox("Filter");
        ui.addHorizontalSlider("cutoff", &zones[3], 1000, 20, 20000, 1);
        ui.addNumEntry("gain", &zones[4], 0, -12, 12, 0.5f);
        // Sits between two parameters but takes no number: "gain" before it is 4 and the bargraph
        // after it is 5.
        ui.addSoundfile("sample", "sample.wav", &sample);
        ui.closeBox();
        // The space becomes an underscore in addresses: /Synth/Out_Put/gain.
        ui.openTabBox("Out Put");
        // Second control labelled "gain"; the group in the address tells the two apart.
        ui.addHorizontalBargraph("gain", &zones[5], -70, 10);
        ui.addVerticalBargraph("fine", &zones[6], 0.1f, 0.3f);
        ui.closeBox();
        ui.closeBox();
        ui.closeBox(); // one too many: tolerated
        // With all groups closed the path is empty, so the address is "/" plus the label,
        // "//Synth/play". The label itself equals the address of parameter 0, which sets up the
        // address-before-label lookup case.
        ui.addButton("/Synth/play", &zones[7]);
        ui.openVerticalBox("dup");
        // This label and the next differ only in the space, so both controls get the address
        // /dup/one_two.
        ui.addButton("one two", &zones[8]);
        ui.addButton("one_two", &zones[9]);
        ui.closeBox();
    }
};

class APIUITest : public testing::Test {
protected:
    void SetUp() override { panel.describe(table); }

    // Declared before the table, so it is destroyed after it and the table's zone pointers stay
    // valid throughout.
    Panel panel;
    ExposedAPIUI table;
};

struct RecordedParam {
    int index;
    const char* address;
    const char* label;
    APIUI::ItemType type;
    float init, min, max, step;
};

void PrintTo(const RecordedParam& c, std::ostream* os) {
    *os << c.index << " " << c.address;
}

// WithParamInterface adds only the parameter. TestWithParam would bring in a second testing::Test
// base beside the one from APIUITest.
class APIUIRecorded : public APIUITest, public testing::WithParamInterface<RecordedParam> {};

TEST_P(APIUIRecorded, NumbersControlsInVisitingOrder) {
    const RecordedParam& c = GetParam();
    EXPECT_STREQ(table.getParamAddress(c.index), c.address);
    // The label is kept as given, space included; only the address has it replaced.
    EXPECT_EQ(table.fLabels[c.index], c.label);
    EXPECT_EQ(table.fTypes[c.index], c.type);
    EXPECT_EQ(table.getParamInit(c.index), c.init);
    EXPECT_EQ(table.getParamMin(c.index), c.min);
    EXPECT_EQ(table.getParamMax(c.index), c.max);
    // An exact float comparison, so the expected step must be the very float the table computes,
    // not a close one.
    EXPECT_EQ(table.fSteps[c.index], c.step);
}

// Buttons and check buttons are recorded as 0..1 with step 1. A bargraph has no initial value or
// step of its own: it gets its minimum and a thousandth of its range, as in (10 - -70) / 1000 =
// 0.08.
INSTANTIATE_TEST_SUITE_P(
    PanelParams, APIUIRecorded,
    testing::Values(RecordedParam{0, "/Synth/play", "play", APIUI::kButton, 0, 0, 1, 1},
                    RecordedParam{1, "/Synth/loop", "loop", APIUI::kCheckButton, 0, 0, 1, 1},
                    RecordedParam{2, "/Synth/freq", "freq", APIUI::kVSlider, 440, 20, 20000, 1},
                    RecordedParam{3, "/Synth/Filter/cutoff", "cutoff", APIUI::kHSlider, 1000, 20, 20000, 1},
                    RecordedParam{4, "/Synth/Filter/gain", "gain", APIUI::kNumEntry, 0, -12, 12, 0.5f},
                    RecordedParam{5, "/Synth/Out_Put/gain", "gain", APIUI::kHBargraph, -70, -70, 10, 0.08f},
                    // (0.3f - 0.1f) / 1000 in double arithmetic would round to 2.00000009e-4f.
                    RecordedParam{6, "/Synth/Out_Put/fine", "fine", APIUI::kVBargraph, 0.1f, 0.1f, 0.3f,
                                  2.00000024e-4f},
                    RecordedParam{7, "//Synth/play", "/Synth/play", APIUI::kButton, 0, 0, 1, 1},
                    RecordedParam{8, "/dup/one_two", "one two", APIUI::kButton, 0, 0, 1, 1},
                    RecordedParam{9, "/dup/one_two", "one_two", APIUI::kButton, 0, 0, 1, 1}));

TEST_F(APIUITest, SoundControlsAreNotParameters) {
    EXPECT_EQ(table.getParamsCount(), 10);
}

struct LookupCase {
    const char* text;
    int index;
};

void PrintTo(const LookupCase& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}

class APIUILookup : public APIUITest, public testing::WithParamInterface<LookupCase> {};

TEST_P(APIUILookup, TriesTheFullAddressThenTheLabel) {
    EXPECT_EQ(table.getParamIndex(GetParam().text), GetParam().index);
}

// The -1 rows show that matching is exact: case counts, a space in an address is not turned into
// an underscore, and a group name alone is not a parameter.
INSTANTIATE_TEST_SUITE_P(
    Texts, APIUILookup,
    testing::Values(LookupCase{"/Synth/freq", 2}, LookupCase{"freq", 2},
                    // Same label in two groups: the label finds the later one, each address its own.
                    LookupCase{"gain", 5}, LookupCase{"/Synth/Filter/gain", 4},
                    LookupCase{"/Synth/Out_Put/gain", 5},
                    // One parameter's address and another's label: the address wins.
                    LookupCase{"/Synth/play", 0}, LookupCase{"//Synth/play", 7},
                    // Two labels with one address: the address finds the later one.
                    LookupCase{"/dup/one_two", 9}, LookupCase{"one two", 8}, LookupCase{"one_two", 9},
                    LookupCase{"/synth/freq", -1}, LookupCase{"/Synth/Out Put/gain", -1},
                    LookupCase{"Synth", -1}, LookupCase{"", -1}));

TEST_F(APIUITest, LookupOfNoTextFindsNothing) {
    EXPECT_EQ(table.getParamIndex(nullptr), -1);
}

TEST_F(APIUITest, MetadataKeepsEveryKeyWithItsLastValue) {
    EXPECT_STREQ(table.getMetadata(2, "unit"), "hertz");
    EXPECT_STREQ(table.getMetadata(2, "scale"), "log");
    // Declared with a null zone, the tooltip went to the next control added, although a group was
    // opened in between; the check below shows that the previous control did not get it.
    EXPECT_STREQ(table.getMetadata(3, "tooltip"), "low pass");
    EXPECT_STREQ(table.getMetadata(2, "tooltip"), "");
    EXPECT_STREQ(table.getMetadata(0, "absent"), "");
    EXPECT_STREQ(table.getMetadata(0, nullptr), "");
    EXPECT_EQ(table.fMetadata[0].count("absent"), 0u); // looking up does not add the key
    // Two keys from three declares, since the second "unit" replaced the first.
    EXPECT_EQ(table.fMetadata[2].size(), 2u);
}

struct ScaleCase {
    const char* value;
    // Tells the converters apart over 1..100: linear gives the mean 50.5, log the geometric mean,
    // sqrt(1 * 100) = 10, and exp the logarithm of the mean of the exponentials, about 99.3.
    double atHalf; // the converter's ui2morva(0.5) over 1..100
};

void PrintTo(const ScaleCase& c, std::ostream* os) {
    *os << '"' << c.value << '"';
}

class APIUIScale : public testing::TestWithParam<ScaleCase> {};

TEST_P(APIUIScale, ChoosesTheConverterOfOneParameter) {
    float scaled = 0, plain = 0;
    ExposedAPIUI table;
    table.declare(&scaled, "scale", GetParam().value);
    table.addHorizontalSlider("scaled", &scaled, 1, 1, 100, 1);
    table.addHorizontalSlider("plain", &plain, 1, 1, 100, 1);
    EXPECT_NEAR(table.fConverters[0]->ui2morva(0.5), GetParam().atHalf, 1e-9);
    // The second slider declares no scale and must stay linear: a scale applies to one parameter
    // and does not carry over to the next.
    EXPECT_DOUBLE_EQ(table.fConverters[1]->ui2morva(0.5), 50.5);
}

// Only the exact lowercase words choose a converter; an empty, uppercase or longer word falls back
// to linear without an error.
INSTANTIATE_TEST_SUITE_P(Values, APIUIScale,
                         testing::Values(ScaleCase{"log", 10.0},
                                         ScaleCase{"exp", std::log((std::exp(1.0) + std::exp(100.0)) / 2)},
                                         ScaleCase{"lin", 50.5}, ScaleCase{"", 50.5}, ScaleCase{"LOG", 50.5},
                                         ScaleCase{"logarithmic", 50.5}));

TEST_F(APIUITest, ValuesAreTheZonesUnchanged) {
    panel.zones[5] = -12.25f;
    EXPECT_EQ(table.getParamValue(5), -12.25f);
    // Parameter 2 also has a log scale, so this shows that the value is neither clamped to 20000
    // nor passed through the converter.
    table.setParamValue(2, 1e6f); // far above the recorded maximum
    EXPECT_EQ(panel.zones[2], 1e6f);
    EXPECT_EQ(table.getParamValue(2), 1e6f);
}

class APIUIBadIndex : public APIUITest, public testing::WithParamInterface<int> {};

TEST_P(APIUIBadIndex, GivesNeutralResultsAndChangesNothing) {
    const int p = GetParam();
    // Copied before the setters run, so that a stray write to any of the panel's zones shows up in
    // the comparison.
    const std::array<float, 11> before = panel.zones;
    // An unknown index gives an empty string and not a null pointer, so callers can use the result
    // as text without a check.
    ASSERT_NE(table.getParamAddress(p), nullptr);
    EXPECT_STREQ(table.getParamAddress(p), "");
    EXPECT_STREQ(table.getMetadata(p, "unit"), "");
    EXPECT_EQ(table.getParamMin(p), 0.0f);
    EXPECT_EQ(table.getParamMax(p), 0.0f);
    EXPECT_EQ(table.getParamInit(p), 0.0f);
    EXPECT_EQ(table.getParamValue(p), 0.0f);
    table.setParamValue(p, 5);
    table.setAccConverter(p, 0, 0, -10, 0, 10);
    table.setGyrConverter(p, 0, 0, -10, 0, 10);
    EXPECT_EQ(panel.zones, before);
    // The panel declares no sensors, so a count above 0 could only come from the two converter
    // calls above.
    EXPECT_EQ(table.accControlCount(0), 0u);
    EXPECT_EQ(table.gyrControlCount(0), 0u);
}

// The panel has 10 parameters.
INSTANTIATE_TEST_SUITE_P(Indexes, APIUIBadIndex, testing::Values(-1, 10, 11, INT_MAX, INT_MIN));

TEST(APIUIMeter, TheLevelMeterGivesSixtyFourDecibelBargraphs) {
    mydsp meter;
    ExposedAPIUI table;
    meter.buildUserInterface(&table);
    ASSERT_EQ(table.getParamsCount(), mydsp::kChannels);

    // Index 2 is channel 10, not channel 2: the meter's controls are not visited in numeric
    // channel order. That is why the loop below looks up each index by address.
    const std::string channel10 = std::string("/Meter/10/") + kMeterTokens[10];
    EXPECT_EQ(table.getParamAddress(2), channel10);
    EXPECT_STREQ(table.getMetadata(2, "unit"), "dB");
    *meter.meterZone(10) = -12.5f;
    // The zone was written after the table was built, so the value is read through the pointer and
    // not from a copy.
    EXPECT_EQ(table.getParamValue(2), -12.5f);

    for (int n = 0; n < mydsp::kChannels; ++n) {
        const std::string address = "/Meter/" + std::to_string(n) + "/" + kMeterTokens[n];
        const int p = table.getParamIndex(address.c_str());
        // Has to stop the test on failure, because p then indexes the table's vectors directly.
        ASSERT_GE(p, 0) << address;
        // A label shared by two channels would find the later one for both, so this also proves
        // that the tokens are distinct.
        EXPECT_EQ(table.getParamIndex(kMeterTokens[n]), p) << address;
        EXPECT_EQ(table.fTypes[p], APIUI::kVBargraph) << address;
        EXPECT_EQ(table.getParamInit(p), -70.0f) << address;
        EXPECT_EQ(table.getParamMin(p), -70.0f) << address;
        EXPECT_EQ(table.getParamMax(p), 10.0f) << address;
        EXPECT_EQ(table.fSteps[p], 0.08f) << address;
        EXPECT_STREQ(table.getMetadata(p, "unit"), "dB") << address;
    }
    EXPECT_EQ(table.getScreenColor(), -1);
}

} // namespace
