/*
 * Replays a small panel of deliberately clashing controls into a map and checks which zone each
 * text reaches, how addresses are counted and ordered, and how suffixes compare. The map is handed
 * pointers into the panel's own array, so a write through the map shows up in the panel, and the
 * panel must stay alive while the map is used. The index cases use their own two buttons, and the
 * suffix cases need no map object.
 */
#include "controls/MapUI.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

// A small description of the tests' own with every kind of collision the map must sort out.
struct Panel {
    // kZones stands last so that it equals the number of zones and sizes the array; a new zone
    // goes before it.
    enum Zone { kVoiceFreq, kVoiceGate, kOtherGate, kSlashLabel, kFirstLevel, kLevel, kLowCut, kZones };
    std::array<float, kZones> zones{};

    // Zone i starts at 10 + i, so kVoiceFreq holds 10 and kLowCut 16. No two zones are equal and
    // none is 0, so neither a wrong zone nor the 0 expected for an unknown text can pass for the
    // right one.
    Panel() {
        for (int i = 0; i < kZones; ++i) {
            zones[i] = 10.0f + i;
        }
    }

    void buildUserInterface(UI& ui) {
        ui.openVerticalBox("voice");
        ui.declare(&zones[kVoiceFreq], "midi", "ctrl 7");
        ui.addHorizontalSlider("freq", &zones[kVoiceFreq], 440, 20, 2000, 1);
        ui.addButton("gate", &zones[kVoiceGate]);
        ui.closeBox();
        ui.openHorizontalBox("other");
        ui.addNumEntry("gate", &zones[kOtherGate], 0, 0, 1, 1); // takes the label over
        ui.closeBox();
        // Its label is the full address of /voice/freq; its own address is "//voice/freq".
        ui.addCheckButton("/voice/freq", &zones[kSlashLabel]);
        // Two controls under one address: the later one takes it, and it counts once.
        ui.openTabBox("dup");
        // Once the second "level" has been added, no text reaches this zone any more, and the
        // lookup test would notice a write that still landed here.
        ui.addVerticalBargraph("level", &zones[kFirstLevel], -70, 10);
        ui.closeBox();
        ui.openTabBox("dup");
        ui.addHorizontalBargraph("level", &zones[kLevel], -70, 10);
        ui.closeBox();
        // The space turns into an underscore in the address but stays in the label, so "/Low_Cut"
        // and "Low Cut" reach the zone and "/Low Cut" does not.
        ui.addVerticalSlider("Low Cut", &zones[kLowCut], 0, 0, 1, 0.1f);
        ui.addSoundfile("sound", "a.wav", nullptr);
    }
};

struct LookupCase {
    const char* text;
    std::optional<int> zone; // none: the text reaches no zone
};

void PrintTo(const LookupCase& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}

class MapUILookup : public testing::TestWithParam<LookupCase> {};

TEST_P(MapUILookup, FindsTheZoneByAddressThenByLabel) {
    const LookupCase& c = GetParam();
    Panel panel;
    MapUI map;
    panel.buildUserInterface(map);

    EXPECT_EQ(map.getParamValue(c.text), c.zone ? panel.zones[*c.zone] : 0.0f);

    // The copy is taken before the write, so a zone changed by mistake can be told from one that
    // kept its value.
    const std::array<float, Panel::kZones> before = panel.zones;
    map.setParamValue(c.text, -1.0f);
    for (int i = 0; i < Panel::kZones; ++i) {
        // An empty optional equals no int, so for an unknown text this expects every zone to keep
        // its old value.
        EXPECT_EQ(panel.zones[i], i == c.zone ? -1.0f : before[i]) << "zone " << i;
    }
}

// "/voice/freq" is both the address of one control and the label of another. The address wins even
// though the label was added later, so the case expects kVoiceFreq.
INSTANTIATE_TEST_SUITE_P(
    Texts, MapUILookup,
    testing::Values(LookupCase{"/voice/freq", Panel::kVoiceFreq}, LookupCase{"freq", Panel::kVoiceFreq},
                    LookupCase{"/voice/gate", Panel::kVoiceGate},
                    LookupCase{"/other/gate", Panel::kOtherGate}, LookupCase{"gate", Panel::kOtherGate},
                    LookupCase{"//voice/freq", Panel::kSlashLabel}, LookupCase{"/dup/level", Panel::kLevel},
                    LookupCase{"level", Panel::kLevel}, LookupCase{"/Low_Cut", Panel::kLowCut},
                    LookupCase{"Low Cut", Panel::kLowCut}, LookupCase{"/Low Cut", std::nullopt},
                    LookupCase{"/Voice/freq", std::nullopt}, LookupCase{"voice/freq", std::nullopt},
                    LookupCase{"/sound", std::nullopt}, LookupCase{"sound", std::nullopt},
                    LookupCase{"", std::nullopt}));

// Seven controls with a zone give six addresses, because two share "/dup/level". A slash sorts
// before letters and capitals sort before small letters, which puts "//voice/freq" first and
// "/Low_Cut" second.
TEST(MapUI, AddressesCountOnceInByteOrderWithoutSoundControls) {
    Panel panel;
    MapUI map;
    panel.buildUserInterface(map);
    const std::vector<std::string> addresses{"//voice/freq", "/Low_Cut",    "/dup/level",
                                             "/other/gate",  "/voice/freq", "/voice/gate"};
    // Stops the test on a wrong count, before the loop asks for addresses by index.
    ASSERT_EQ(map.getParamsCount(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(map.getParamAddress(i), addresses[i]) << i;
    }
    EXPECT_EQ(map.getMap().at("/dup/level"), &panel.zones[Panel::kLevel]);
    EXPECT_EQ(map.getMap().size(), 6u);
}

struct IndexCase {
    int index;
    const char* withControls; // after top-level controls b and then a
    const char* empty;        // on an empty map
};

void PrintTo(const IndexCase& c, std::ostream* os) {
    *os << c.index;
}

class MapUIAddress : public testing::TestWithParam<IndexCase> {};

TEST_P(MapUIAddress, FollowsByteOrderAndGivesTheEmptyTextOutOfRange) {
    std::array<float, 2> zones{};
    MapUI map;
    // The empty map has to be asked first, since the same map receives the two buttons next.
    EXPECT_EQ(map.getParamAddress(GetParam().index), GetParam().empty);
    map.addButton("b", &zones[0]);
    map.addButton("a", &zones[1]);
    EXPECT_EQ(map.getParamAddress(GetParam().index), GetParam().withControls);
}

// An index below zero gives the first address, while one at or past the count gives the empty
// text: with two controls, -3 gives "/a" and 2 gives "".
INSTANTIATE_TEST_SUITE_P(Indexes, MapUIAddress,
                         testing::Values(IndexCase{0, "/a", ""}, IndexCase{1, "/b", ""},
                                         IndexCase{-3, "/a", ""}, IndexCase{2, "", ""},
                                         IndexCase{1000, "", ""}));

struct SuffixCase {
    const char* text;
    const char* suffix;
    bool ends;
};

void PrintTo(const SuffixCase& c, std::ostream* os) {
    *os << '"' << c.text << "\" \"" << c.suffix << '"';
}

class MapUIEndsWith : public testing::TestWithParam<SuffixCase> {};

TEST_P(MapUIEndsWith, ComparesTheLastBytes) {
    EXPECT_EQ(MapUI::endsWith(GetParam().text, GetParam().suffix), GetParam().ends);
}

// A suffix longer than the text cannot match, as with the five bytes of "/gate" against the four
// of "gate". The empty suffix ends any text, even an empty one.
INSTANTIATE_TEST_SUITE_P(Suffixes, MapUIEndsWith,
                         testing::Values(SuffixCase{"/voice/gate", "/gate", true},
                                         SuffixCase{"gate", "/gate", false},
                                         SuffixCase{"/voice/gate", "", true}, SuffixCase{"", "", true},
                                         SuffixCase{"/voice/Gate", "/gate", false},
                                         SuffixCase{"/gate/voice", "/gate", false},
                                         SuffixCase{"/gate", "/gate", true}));

} // namespace
