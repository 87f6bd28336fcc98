/*
 * Checks how dsp_voice_group describes its voices to a user interface, and how a shared panel and
 * a panic control act on the outside. The tests add voices, call init and then have the group
 * describe itself to a RecordingUI, whose recorded calls give the box labels and the zone behind
 * an address. Writing to a zone changes memory alone; GUI::updateAllGuis is the pass that finds
 * changed zones, copies panel values into the voices and calls the panic callback.
 */
#include "poly/dsp_voice_group.h"

#include "SineSynth.h"
#include "support/RecordingUI.h"
#include "sync/GUI.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Static functions can be passed as plain callback pointers, and the object travels through the
// untyped data pointer, which must therefore point to a living PanicCalls. ignore does not touch
// data, so null will do there.
struct PanicCalls {
    std::vector<float> values;
    static void record(float value, void* data) { static_cast<PanicCalls*>(data)->values.push_back(value); }
    static void ignore(float, void*) {}
};

// A group of SineSynth voices, set up as a polyphonic processor sets one up.
struct Group {
    Group(int nvoices, bool group_mode) : group(PanicCalls::record, &calls, true, group_mode) {
        for (int i = 0; i < nvoices; ++i) {
            // The synth is handed to the voice and the voice to the group, and nothing here
            // deletes either of them.
            group.addVoice(new dsp_voice(new SineSynth(nvoices)));
        }
        group.init();
    }
    // Must stay above group: members are constructed in this order and destroyed in reverse, so
    // calls exists for as long as the group holds its address.
    PanicCalls calls;
    dsp_voice_group group;
};

// The group's own voices, which the tests reach through the protected members.
class OpenGroup : public dsp_voice_group {
public:
    using dsp_voice_group::dsp_voice_group;
    // The index is not checked: it must be from 0 to the number of added voices less one.
    dsp_voice& voice(int i) { return *fVoices[i]; }
    float& panicZone() { return fPanicZone; }
};

// rfind from position 0 can match just at the start, so this is a prefix test: an operation whose
// name begins with "open" counts, whatever kind of box it opens.
std::vector<std::string> groupLabels(const RecordingUI& ui) {
    std::vector<std::string> labels;
    for (const RecordedCall& call : ui.calls) {
        if (call.op.rfind("open", 0) == 0) {
            labels.push_back(call.label);
        }
    }
    return labels;
}

// Gives the zone of the first call with this address, or null if there is none. Callers that
// dereference the result rely on the address being present.
float* zoneAt(const RecordingUI& ui, const std::string& address) {
    for (const RecordedCall& call : ui.calls) {
        if (call.address == address) {
            return call.zone;
        }
    }
    return nullptr;
}

struct DescriptionCase {
    const char* name;
    int nvoices;
    bool group_mode;
    std::vector<std::string> labels; // every box opened, in order
};

class GroupDescription : public testing::TestWithParam<DescriptionCase> {};

TEST_P(GroupDescription, OpensTheBoxesOfItsVoiceCountAndMode) {
    const DescriptionCase& c = GetParam();
    Group g(c.nvoices, c.group_mode);
    RecordingUI ui;
    g.group.buildUserInterface(&ui);
    EXPECT_EQ(groupLabels(ui), c.labels);
    // Panic sits in the Voices box beside the shared panel, so with a single voice both are
    // absent, whichever mode is asked for.
    const bool panic = zoneAt(ui, "/Polyphonic/Voices/Panic") != nullptr;
    EXPECT_EQ(panic, c.nvoices > 1);
    if (c.nvoices > 1) {
        EXPECT_NE(zoneAt(ui, "/Polyphonic/Voices/synth/volume"), nullptr) << "the panel";
    }
}

// Expected labels when voices have boxes of their own: three for the panel, then a numbered box
// and the synth's box for each voice. With the stem V and n = 2 this gives Polyphonic, Voices,
// synth, V1, synth, V2, synth.
std::vector<std::string> perVoice(const char* stem, int n) {
    std::vector<std::string> labels{"Polyphonic", "Voices", "synth"};
    for (int i = 1; i <= n; ++i) {
        labels.push_back(stem + std::to_string(i));
        labels.emplace_back("synth");
    }
    return labels;
}

// Seven voices give Voice1 to Voice7 and eight give V1 to V8, so this pair pins down where the
// labels become short.
INSTANTIATE_TEST_SUITE_P(
    Voices, GroupDescription,
    testing::Values(DescriptionCase{"one_voice_is_the_voice_alone", 1, false, {"synth"}},
                    DescriptionCase{"one_voice_in_group_mode_too", 1, true, {"synth"}},
                    DescriptionCase{"four", 4, false, perVoice("Voice", 4)},
                    DescriptionCase{"seven_long_labels", 7, false, perVoice("Voice", 7)},
                    DescriptionCase{"eight_short_labels", 8, false, perVoice("V", 8)},
                    DescriptionCase{
                        "group_mode_keeps_the_panel_only", 8, true, {"Polyphonic", "Voices", "synth"}}),
    [](const testing::TestParamInfo<DescriptionCase>& c) { return std::string(c.param.name); });

// Boxes count from 1 and fVoices from 0, so voice(2) is the box V3. A value written through the
// voice must appear in the zone recorded there, which shows that the description hands out the
// voice's own zone and not a copy.
TEST(GroupDescription, VoiceBoxesHoldEachVoicesOwnZones) {
    OpenGroup group(PanicCalls::ignore, nullptr, true, false);
    for (int i = 0; i < 8; ++i) {
        group.addVoice(new dsp_voice(new SineSynth(8)));
    }
    group.init();
    RecordingUI ui;
    group.buildUserInterface(&ui);
    group.voice(2).setParamValue("/synth/freq", 123.0f);
    EXPECT_EQ(*zoneAt(ui, "/Polyphonic/V3/synth/freq"), 123.0f);
    EXPECT_NE(zoneAt(ui, "/Polyphonic/V3/synth/freq"), zoneAt(ui, "/Polyphonic/Voices/synth/freq"));
}

TEST(GroupMirror, CopiesSharedPanelControlsIntoEveryVoiceButNeverNoteControls) {
    for (const int nvoices : {4, 8}) {
        OpenGroup group(PanicCalls::ignore, nullptr, true, true);
        for (int i = 0; i < nvoices; ++i) {
            group.addVoice(new dsp_voice(new SineSynth(nvoices)));
        }
        group.init();
        RecordingUI ui;
        group.buildUserInterface(&ui);
        // Gets the first reflection of the new items over, so that the later pass acts on the
        // values written by hand.
        GUI::updateAllGuis();

        *zoneAt(ui, "/Polyphonic/Voices/synth/volume") = 0.25f;
        // 0.125 differs from the defaults of these controls, 0, 440 and 0.5, so a wrong copy of
        // any of them would show.
        for (const char* note : {"gate", "freq", "gain"}) {
            *zoneAt(ui, std::string("/Polyphonic/Voices/synth/") + note) = 0.125f;
        }
        for (int i = 0; i < nvoices; ++i) {
            EXPECT_EQ(group.voice(i).getParamValue("/synth/volume"), 1.0f) << "not before the pass";
        }
        GUI::updateAllGuis();
        for (int i = 0; i < nvoices; ++i) {
            EXPECT_EQ(group.voice(i).getParamValue("/synth/volume"), 0.25f) << i;
            EXPECT_EQ(group.voice(i).getParamValue("/synth/gate"), 0.0f) << i;
            EXPECT_EQ(group.voice(i).getParamValue("/synth/freq"), 440.0f) << i;
            EXPECT_EQ(group.voice(i).getParamValue("/synth/gain"), 0.5f) << i;
        }
    }
}

TEST(GroupPanic, EachChangeOfThePanicZoneFoundByThePassCallsTheCallback) {
    PanicCalls calls;
    OpenGroup group(PanicCalls::record, &calls, true, true);
    group.addVoice(new dsp_voice(new SineSynth(4)));
    group.addVoice(new dsp_voice(new SineSynth(4)));
    group.init();
    GUI::updateAllGuis(); // every new item is reflected once
    // The first reflection has already called the panic callback, so its value is dropped before
    // the counting starts.
    calls.values.clear();

    GUI::updateAllGuis();
    EXPECT_TRUE(calls.values.empty()) << "nothing changed";
    group.panicZone() = 1.0f;
    GUI::updateAllGuis();
    group.panicZone() = 0.0f;
    GUI::updateAllGuis();
    // Going back to 0 is a change as well, so whoever gets the callback has to look at the value.
    EXPECT_EQ(calls.values, (std::vector<float>{1.0f, 0.0f}));
}

TEST(GroupWithoutVoices, InitAndDescriptionTouchNothing) {
    PanicCalls calls;
    dsp_voice_group group(PanicCalls::record, &calls, true, false);
    group.init();
    RecordingUI ui;
    group.buildUserInterface(&ui);
    EXPECT_TRUE(ui.calls.empty());
    GUI::updateAllGuis();
    // The single 0 is the first reflection of the panic zone, which starts at 0.
    EXPECT_EQ(calls.values, (std::vector<float>{0.0f})) << "only the panic item exists";
}

} // namespace
