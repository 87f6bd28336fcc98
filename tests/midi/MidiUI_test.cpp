/*
 * Exercises the two-way link between control zones and MIDI messages. Incoming messages enter
 * through the handler, reach the MidiUI registered with it and end up in a zone, either at once or
 * as a dated value in the zone's ring. In the other direction a test writes a zone and calls
 * GUI::updateAllGuis, and the resulting messages are read from the recording handler. The first
 * such pass reports each item's starting value, so tests of later changes call Rig::settle
 * beforehand. The rest covers the syntax of binding strings, registration and ownership of the
 * handler, and the pitch wheel arithmetic.
 */
#include "midi/MidiUI.h"

#include "BindingsDsp.h"
#include "midi/uiMidiPitchWheel.h"
#include "sync/DatedControl.h"
#include "sync/ringbuffer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

using K = ControlKind;
using Sent = std::vector<std::string>;

// NaN compares unequal to everything, itself included, so it serves as an input here but could not
// serve as an expected zone value.
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// A message as the engine passes it in: byte count, type, data bytes. Channels are ignored by the
// bindings, so every message goes out on channel 9.
struct Msg {
    // Chooses the handler entry point in send: 3 for two data bytes, 2 for one, and anything else
    // for a message that consists of its type alone.
    int bytes;
    int type;
    int data1 = 0;
    int data2 = 0;
};

// The type is the status byte with its channel bits clear, since the channel travels as a separate
// argument. The value is not limited to 127, which lets a case send 300 to test clamping.
Msg cc(int ctrl, int value) {
    return {3, 0xB0, ctrl, value};
}
Msg noteOn(int note, int velocity) {
    return {3, 0x90, note, velocity};
}
Msg noteOff(int note, int velocity) {
    return {3, 0x80, note, velocity};
}
Msg keyPressure(int note, int pressure) {
    return {3, 0xA0, note, pressure};
}
Msg program(int pgm) {
    return {2, 0xC0, pgm};
}
Msg pressure(int press) {
    return {2, 0xD0, press};
}
// Splits a 14-bit position into its low and high seven bits, low first as in the MIDI wire format:
// 16383 becomes 127 and 127, 8192 becomes 0 and 64.
Msg wheel(int value) {
    return {3, 0xE0, value % 128, value / 128};
}
const Msg kStart{1, 0xFA};
const Msg kStop{1, 0xFC};
const Msg kClock{1, 0xF8};
const Msg kContinue{1, 0xFB};

// The default date suits tests of immediate bindings, where it has no effect. Tests of queued
// values pass their own dates so that they can recognise each entry.
void send(midi_handler& handler, const Msg& m, double date = 5.0) {
    const int channel = 9;
    if (m.bytes == 3) {
        handler.handleData2(date, m.type, channel, m.data1, m.data2);
    } else if (m.bytes == 2) {
        handler.handleData1(date, m.type, channel, m.data1);
    } else {
        handler.handleSync(date, m.type);
    }
}

// A MidiUI over the tests' processor, listening to and sending to a recording handler.
struct Rig {
    // The members, including ui with its default initialiser, are complete before this body runs,
    // so the items can be built right away.
    explicit Rig(std::vector<TestControl> controls) : processor(std::move(controls)) {
        processor.buildUserInterface(&ui);
    }

    // The first pass reflects every item; tests of later changes start after it.
    void settle() {
        // Besides sending the first messages, this pass makes each item remember the current zone
        // value, against which later changes are detected. Set the starting zones before calling
        // it.
        GUI::updateAllGuis();
        handler.sent.clear();
    }

    // Declaration order matters: ui is built last and destroyed first, so it can still unregister
    // from a live handler, and its items do not outlive the zones they point into.
    RecordingHandler handler;
    BindingsDsp processor;
    MidiUI ui{&handler};
};

// Each string becomes a separate "midi" entry in the given order, so {"ctrl 7", "keyon 60"} puts
// two items on one zone.
TestControl control(ControlKind kind, std::vector<std::string> bindings, float min = 0.0f, float max = 1.0f) {
    TestControl c{kind, "c", min, max, {}};
    for (std::string& b : bindings) {
        c.meta.emplace_back("midi", std::move(b));
    }
    return c;
}

// The span of 19980 over 127 steps makes scaling errors visible: controller value 64 gives 20 + 64
// * 19980 / 127, about 10088.66.
const TestControl kVolume = control(K::VSlider, {"ctrl 7"}, 20.0f, 20000.0f);

using Queued = std::vector<std::pair<double, float>>;

// Takes every dated value queued for the zone out of its ring.
Queued drain(float* zone) {
    Queued queued;
    const auto entry = GUI::gTimedZoneMap.find(zone);
    if (entry == GUI::gTimedZoneMap.end()) {
        // A missing ring is reported as a failure, which separates it from a ring that exists but
        // is empty. The non-fatal form is needed because the fatal one cannot be used in a
        // function that returns a value.
        ADD_FAILURE() << "the zone has no ring";
        return queued;
    }
    DatedControl record(0.0, 0.0f);
    // The ring holds raw bytes, so records are copied out whole, and a read shorter than one
    // record ends the loop. Reading consumes the entries: a second drain of the same zone would
    // come back empty.
    while (ringbuffer_read(entry->second, reinterpret_cast<char*>(&record), sizeof record) == sizeof record) {
        queued.emplace_back(record.fDate, record.fValue);
    }
    return queued;
}

// The zone starts at before, takes the messages in order and must then hold after. Cases where
// nothing should happen use the same value for both.
struct InCase {
    const char* name;
    TestControl control;
    float before;
    std::vector<Msg> messages;
    float after;
};

void PrintTo(const InCase& c, std::ostream* os) {
    *os << c.name;
}

class Incoming : public testing::TestWithParam<InCase> {};

// No update pass runs between sending and checking, so the value must be written during the
// handler call itself.
TEST_P(Incoming, SetsTheBoundZoneAtOnce) {
    const InCase& c = GetParam();
    Rig rig({c.control});
    rig.processor.zone(0) = c.before;

    for (const Msg& m : c.messages) {
        send(rig.handler, m);
    }

    EXPECT_FLOAT_EQ(rig.processor.zone(0), c.after);
}

// Continuous bindings map 0 to 127 onto the control's range, so "keypress 60" with full pressure
// on a range of 0 to 10 gives 10. The wheel cases expect frequency ratios instead: two semitones
// up is 2 to the power 2/12, about 1.1224620, and two down is its inverse.
INSTANTIATE_TEST_SUITE_P(
    Bindings, Incoming,
    testing::Values(
        InCase{"ctrl_top", kVolume, 500, {cc(7, 127)}, 20000},
        InCase{"ctrl_bottom", kVolume, 500, {cc(7, 0)}, 20},
        InCase{"ctrl_middle", kVolume, 500, {cc(7, 64)}, static_cast<float>(20 + 64 * 19980.0 / 127)},
        InCase{"ctrl_beyond_the_data_range_clamps", kVolume, 500, {cc(7, 300)}, 20000},
        InCase{"other_controller", kVolume, 500, {cc(8, 127)}, 500},
        InCase{"key_note_on", control(K::Button, {"key 60"}), 0, {noteOn(60, 127)}, 1},
        InCase{"key_note_off", control(K::Button, {"key 60"}), 1, {noteOff(60, 90)}, 0},
        InCase{"key_note_on_velocity_zero", control(K::Button, {"key 60"}), 1, {noteOn(60, 0)}, 0},
        InCase{"key_other_note", control(K::Button, {"key 60"}), 0, {noteOn(61, 127)}, 0},
        InCase{"keyoff_takes_the_velocity", control(K::Button, {"keyoff 60"}), 0, {noteOff(60, 127)}, 1},
        InCase{"keyoff_ignores_note_on", control(K::Button, {"keyoff 60"}), 0, {noteOn(60, 127)}, 0},
        InCase{"keyon_ignores_note_off", control(K::Button, {"keyon 60"}), 1, {noteOff(60, 0)}, 1},
        InCase{"keypress", control(K::HSlider, {"keypress 60"}, 0, 10), 0, {keyPressure(60, 127)}, 10},
        InCase{"pgm", control(K::CheckButton, {"pgm 3"}), 0, {program(3)}, 1},
        InCase{"other_pgm", control(K::CheckButton, {"pgm 3"}), 0, {program(4)}, 0},
        InCase{"chanpress", control(K::CheckButton, {"chanpress 5"}), 0, {pressure(5)}, 1},
        InCase{"other_chanpress", control(K::CheckButton, {"chanpress 5"}), 0, {pressure(6)}, 0},
        // The ratio itself, whatever the control's range.
        InCase{"pitchwheel_top", control(K::HSlider, {"pitchwheel"}, 0.5, 2), 1, {wheel(16383)}, 1.1224620f},
        InCase{"pitchbend_bottom", control(K::HSlider, {"pitchbend"}, 0.5, 2), 1, {wheel(0)}, 0.8908987f},
        InCase{"start", control(K::Button, {"start"}), 0, {kStart}, 1},
        InCase{"stop", control(K::Button, {"stop"}), 1, {kStop}, 0},
        InCase{"continue_is_not_start", control(K::Button, {"start"}), 0, {kContinue}, 0},
        // Clock ticks are dated, and nothing applies dated values.
        InCase{"clock", control(K::CheckButton, {"clock"}), 0, {kClock, kClock, kClock}, 0},
        // Bargraphs belong to the processor: incoming MIDI leaves them alone...
        InCase{"bargraph_ctrl", control(K::VBargraph, {"ctrl 1"}), 0.25, {cc(1, 127)}, 0.25},
        InCase{"bargraph_key", control(K::HBargraph, {"key 60"}), 0.25, {noteOn(60, 127)}, 0.25},
        InCase{"bargraph_pitchwheel", control(K::HBargraph, {"pitchwheel"}), 0.25, {wheel(0)}, 0.25},
        InCase{"bargraph_start", control(K::VBargraph, {"start"}), 0, {kStart}, 0},
        InCase{"bargraph_stop", control(K::VBargraph, {"stop"}), 1, {kStop}, 1},
        // ...except program changes and channel pressure, which have no gate.
        InCase{"bargraph_pgm", control(K::VBargraph, {"pgm 3"}), 0, {program(3)}, 1},
        InCase{"bargraph_chanpress", control(K::HBargraph, {"chanpress 5"}), 0, {pressure(5)}, 1}),
    [](const testing::TestParamInfo<InCase>& c) { return std::string(c.param.name); });

struct OutCase {
    const char* name;
    TestControl control;
    float before;
    float after;
    Sent sent; // by the pass after the zone changed from before to after
};

void PrintTo(const OutCase& c, std::ostream* os) {
    *os << c.name;
}

class Outgoing : public testing::TestWithParam<OutCase> {};

// Needs two passes. The first, inside settle, takes in the before value and its messages are
// discarded; the second sees the difference and sends what the case lists.
TEST_P(Outgoing, AZoneChangedElsewhereSendsOnChannelZero) {
    const OutCase& c = GetParam();
    Rig rig({c.control});
    rig.processor.zone(0) = c.before;
    rig.settle();

    rig.processor.zone(0) = c.after;
    GUI::updateAllGuis();

    EXPECT_EQ(rig.handler.sent, c.sent);
}

// Scaling back to a data byte truncates: 10010 in 20 to 20000 is 9990 * 127 / 19980 = 63.5, sent
// as 63. Switch-like bindings send on one edge only, start and program when set, stop when
// cleared, while clock sends on a change to 0 as well.
INSTANTIATE_TEST_SUITE_P(
    Bindings, Outgoing,
    testing::Values(
        OutCase{"ctrl_truncates", kVolume, 20, 10010, {"ctrlChange 0 7 63"}},
        OutCase{"ctrl_above_range", kVolume, 20, 50000, {"ctrlChange 0 7 127"}},
        OutCase{"ctrl_below_range", kVolume, 100, -5, {"ctrlChange 0 7 0"}},
        // NaN has no data byte to send.
        OutCase{"ctrl_nan", kVolume, 100, kNaN, {}},
        OutCase{"key", control(K::Button, {"key 60"}), 0, 1, {"keyOn 0 60 127"}},
        OutCase{"keyon", control(K::HSlider, {"keyon 61"}, 0, 10), 0, 5, {"keyOn 0 61 63"}},
        OutCase{"keyoff", control(K::Button, {"keyoff 62"}), 0, 1, {"keyOff 0 62 127"}},
        OutCase{"keypress", control(K::Button, {"keypress 63"}), 1, 0, {"keyPress 0 63 0"}},
        OutCase{"pgm_set", control(K::CheckButton, {"pgm 3"}), 0, 1, {"progChange 0 3"}},
        OutCase{"pgm_cleared", control(K::CheckButton, {"pgm 3"}), 1, 0, {}},
        OutCase{"pgm_nan", control(K::CheckButton, {"pgm 3"}), 0, kNaN, {"progChange 0 3"}},
        OutCase{"chanpress_set", control(K::CheckButton, {"chanpress 5"}), 0, 1, {"chanPress 0 5"}},
        OutCase{"chanpress_cleared", control(K::CheckButton, {"chanpress 5"}), 1, 0, {}},
        OutCase{"pitchwheel_unity", control(K::HSlider, {"pitchwheel"}, 0.5, 2), 2, 1, {"pitchWheel 0 8191"}},
        // The wheel has no position beyond two semitones either way.
        OutCase{
            "pitchwheel_above", control(K::HSlider, {"pitchwheel"}, 0.5, 2), 1, 2, {"pitchWheel 0 16383"}},
        OutCase{"pitchwheel_zero", control(K::HSlider, {"pitchwheel"}, 0.5, 2), 1, 0, {"pitchWheel 0 0"}},
        OutCase{"pitchwheel_nan", control(K::HSlider, {"pitchwheel"}, 0.5, 2), 1, kNaN, {}},
        OutCase{"start_set", control(K::Button, {"start"}), 0, 1, {"startSync 0"}},
        OutCase{"start_cleared", control(K::Button, {"start"}), 1, 0, {}},
        OutCase{"stop_cleared", control(K::Button, {"stop"}), 1, 0, {"stopSync 0"}},
        OutCase{"stop_set", control(K::Button, {"stop"}), 0, 1, {}},
        OutCase{"clock_any_change", control(K::CheckButton, {"clock"}), 1, 0, {"clock 0"}}),
    [](const testing::TestParamInfo<OutCase>& c) { return std::string(c.param.name); });

TEST(MidiUIOutgoing, ABargraphSendsOnEveryChangeItsProcessorMakes) {
    Rig rig({control(K::VBargraph, {"ctrl 1"}, 0, 2)});
    rig.settle();

    // The repeated 1.0 is deliberate: an unchanged zone sends nothing, so four steps give three
    // messages. In a range of 0 to 2, 0.5 scales to 31.75 and is sent as 31, and 1.0 scales to
    // 63.5 and is sent as 63.
    for (float level : {0.5f, 1.0f, 1.0f, 2.0f}) {
        rig.processor.zone(0) = level;
        GUI::updateAllGuis();
    }

    EXPECT_EQ(rig.handler.sent, (Sent{"ctrlChange 0 1 31", "ctrlChange 0 1 63", "ctrlChange 0 1 127"}));
}

TEST(MidiUIOutgoing, AChangeFromOneBindingIsSentByTheControlsOtherBinding) {
    Rig rig({control(K::HSlider, {"ctrl 7", "keyon 60"})});
    rig.settle();

    // The write and the message to the other binding both happen inside this call, before any
    // update pass.
    send(rig.handler, cc(7, 127));
    EXPECT_FLOAT_EQ(rig.processor.zone(0), 1.0f);
    // The controller item wrote the zone, so only the key item is reflected.
    EXPECT_EQ(rig.handler.sent, (Sent{"keyOn 0 60 127"}));

    // Both items have already taken in the new value, so a further pass adds nothing to the one
    // message.
    GUI::updateAllGuis();
    EXPECT_EQ(rig.handler.sent.size(), 1u);
}

TEST(MidiUIOutgoing, TheFirstPassReflectsEveryItem) {
    Rig rig(everyBindingKind());
    for (std::size_t i = 0; i < rig.processor.size(); ++i) {
        rig.processor.zone(i) = 0.0f;
    }
    // Two zones get values inside their ranges, giving 63 for the controller and 8191 for a ratio
    // of 1. The others stay at 0, which for "level" in -70 to 10 is 70 * 127 / 80 = 111.125, sent
    // as 111.
    rig.processor.zone(0) = 10010.0f; // volume
    rig.processor.zone(8) = 1.0f;     // bend

    GUI::updateAllGuis();

    // In zone order, which is the order of the controls; program, pressure and start on 0 are silent.
    EXPECT_EQ(rig.handler.sent, (Sent{"ctrlChange 0 7 63", "ctrlChange 0 1 111", "keyOn 0 60 0",
                                      "keyOn 0 61 0", "keyOff 0 62 0", "keyPress 0 63 0", "pitchWheel 0 8191",
                                      "stopSync 0", "clock 0", "ctrlChange 0 8 0", "pitchWheel 0 0"}));
    rig.handler.sent.clear();
    // With no zone changed since the first pass, a second one must be silent.
    GUI::updateAllGuis();
    EXPECT_EQ(rig.handler.sent, Sent{});
}

struct GrammarCase {
    const char* name;
    MetaList meta;
    Sent firstPass; // one message per item made, from a zone holding 0.5 in [0, 1]
};

void PrintTo(const GrammarCase& c, std::ostream* os) {
    *os << c.name;
}

class BindingGrammar : public testing::TestWithParam<GrammarCase> {};

// Skips settle on purpose: the first pass reports each item once, so the recorded messages show
// which items were made from the metadata and in what order. An unrecognised value leaves no
// message.
TEST_P(BindingGrammar, EachRecognisedValueMakesOneItem) {
    Rig rig({{K::HSlider, "c", 0, 1, GetParam().meta}});
    rig.processor.zone(0) = 0.5f;
    GUI::updateAllGuis();
    EXPECT_EQ(rig.handler.sent, GetParam().firstPass);
}

// The value 0.5 makes each kind of item speak. Scaled kinds send 63, from 63.5; the wheel sends 0,
// because 0.5 lies below its lowest ratio of about 0.89; start and stop both send. The number
// 4294967303 is 2 to the power 32 plus 7, which wraps to controller 7.
INSTANTIATE_TEST_SUITE_P(
    Values, BindingGrammar,
    testing::Values(GrammarCase{"ctrl", {{"midi", "ctrl 7"}}, {"ctrlChange 0 7 63"}},
                    GrammarCase{"ctrl_without_blank", {{"midi", "ctrl7"}}, {"ctrlChange 0 7 63"}},
                    GrammarCase{"ctrl_with_tab_and_sign", {{"midi", "ctrl \t+7"}}, {"ctrlChange 0 7 63"}},
                    GrammarCase{"ctrl_trailing_text", {{"midi", "ctrl 7 coarse"}}, {"ctrlChange 0 7 63"}},
                    GrammarCase{"ctrl_negative_wraps", {{"midi", "ctrl -1"}}, {"ctrlChange 0 -1 63"}},
                    GrammarCase{"ctrl_modulo_2_32", {{"midi", "ctrl 4294967303"}}, {"ctrlChange 0 7 63"}},
                    GrammarCase{"ctrl_word_number", {{"midi", "ctrl seven"}}, {}},
                    GrammarCase{"ctrl_without_number", {{"midi", "ctrl"}}, {}},
                    GrammarCase{"leading_blank", {{"midi", " ctrl 7"}}, {}},
                    GrammarCase{"upper_case", {{"midi", "CTRL 7"}}, {}},
                    GrammarCase{"keyon", {{"midi", "keyon 60"}}, {"keyOn 0 60 63"}},
                    GrammarCase{"keyoff", {{"midi", "keyoff 60"}}, {"keyOff 0 60 63"}},
                    GrammarCase{"key", {{"midi", "key 60"}}, {"keyOn 0 60 63"}},
                    GrammarCase{"keypress", {{"midi", "keypress 60"}}, {"keyPress 0 60 63"}},
                    GrammarCase{"pgm", {{"midi", "pgm 3"}}, {"progChange 0 3"}},
                    GrammarCase{"chanpress", {{"midi", "chanpress 5"}}, {"chanPress 0 5"}},
                    GrammarCase{"pitchwheel", {{"midi", "pitchwheel"}}, {"pitchWheel 0 0"}},
                    GrammarCase{"pitchbend", {{"midi", "pitchbend"}}, {"pitchWheel 0 0"}},
                    GrammarCase{"pitchwheel_trailing_blank", {{"midi", "pitchwheel "}}, {}},
                    GrammarCase{"start", {{"midi", "start"}}, {"startSync 0"}},
                    GrammarCase{"stop", {{"midi", "stop"}}, {"stopSync 0"}},
                    GrammarCase{"clock", {{"midi", "clock"}}, {"clock 0"}},
                    GrammarCase{"timestamp_makes_no_item", {{"midi", "timestamp"}}, {}},
                    GrammarCase{"other_key", {{"unit", "ctrl 7"}}, {}},
                    GrammarCase{"several_in_declaration_order",
                                {{"midi", "pgm 2"}, {"label", "x"}, {"midi", "ctrl 9"}, {"midi", "nonsense"}},
                                {"progChange 0 2", "ctrlChange 0 9 63"}}),
    [](const testing::TestParamInfo<GrammarCase>& c) { return std::string(c.param.name); });

// Drives the builder calls by hand, because BindingsDsp opens a group before it declares metadata
// and passes the control's zone with each declaration. Here the zone is null and the group comes
// later, so the link must rest on order alone.
TEST(MidiUIGrammar, PendingMetadataGoesToTheNextControlOnly) {
    RecordingHandler handler;
    float first = 0.5f;
    float second = 0.5f;
    MidiUI ui(&handler);
    ui.declare(nullptr, "midi", "ctrl 1"); // declared before a group: still the next control's
    ui.openVerticalBox("group");
    ui.addHorizontalSlider("first", &first, 0, 0, 1, 0.1f);
    ui.addHorizontalSlider("second", &second, 0, 0, 1, 0.1f);
    ui.closeBox();

    // Controller 1 at full value moves the first slider to its maximum. The second shares the
    // group but not the binding, since the pending metadata was used up by the first.
    send(handler, cc(1, 127));
    EXPECT_EQ(first, 1.0f);
    EXPECT_EQ(second, 0.5f);
}

TEST(MidiUIDated, TimestampQueuesEveryBindingsValuesButTransportStaysImmediate) {
    // The timestamp comes after the controller binding and still applies to it.
    Rig rig({kVolume, control(K::Button, {"timestamp"}), control(K::CheckButton, {"pgm 3"}),
             control(K::Button, {"key 60"}), control(K::Button, {"start"}), control(K::Button, {"stop"}),
             control(K::HSlider, {"pitchwheel"}, 0.5, 2), control(K::VBargraph, {"ctrl 7"})});
    // These values differ from what the messages below would store, so an immediate write to a
    // queued zone, or a missing one to the stop zone, would show.
    rig.processor.zone(0) = 500;
    rig.processor.zone(5) = 1;
    rig.processor.zone(6) = 1;
    rig.settle();

    // Controller 7 is bound both to the volume and to the bargraph in zone 7, so this one message
    // tests a queued value and a closed gate together. The distinct dates identify each entry in
    // the rings.
    send(rig.handler, cc(7, 127), 10.0);
    send(rig.handler, program(3), 11.0);
    send(rig.handler, noteOn(60, 127), 12.0);
    send(rig.handler, noteOff(60, 127), 13.0);
    send(rig.handler, wheel(16383), 14.0);
    send(rig.handler, kStart, 15.0);
    send(rig.handler, kStop, 16.0);

    // The values wait in the zones' rings, in the zones' ranges, and the zones keep theirs.
    EXPECT_EQ(drain(&rig.processor.zone(0)), (Queued{{10.0, 20000.0f}}));
    // Index 1 is the control that carries "timestamp", so the program binding is zone 2 and the
    // key is zone 3. The key's ring must keep note on before note off, each with its own date.
    EXPECT_EQ(drain(&rig.processor.zone(2)), (Queued{{11.0, 1.0f}}));
    EXPECT_EQ(drain(&rig.processor.zone(3)), (Queued{{12.0, 1.0f}, {13.0, 0.0f}}));
    EXPECT_EQ(drain(&rig.processor.zone(6)), (Queued{{14.0, uiMidiPitchWheel::wheel2bend(16383)}}));
    EXPECT_EQ(drain(&rig.processor.zone(7)), Queued{}); // the bargraph's gate holds for dated values too
    EXPECT_EQ(rig.processor.zone(0), 500.0f);
    EXPECT_EQ(rig.processor.zone(2), 0.0f);
    EXPECT_EQ(rig.processor.zone(3), 0.0f);
    EXPECT_EQ(rig.processor.zone(6), 1.0f);
    // Start and stop apply at once and leave nothing queued.
    EXPECT_EQ(rig.processor.zone(4), 1.0f);
    EXPECT_EQ(rig.processor.zone(5), 0.0f);
    // The ring for the start zone exists even though nothing was put in it; without one, drain
    // would report a failure.
    EXPECT_EQ(drain(&rig.processor.zone(4)), Queued{});
    // A dated change reflects no item, and an immediate one only the zone's other items: none here.
    EXPECT_EQ(rig.handler.sent, Sent{});
}

TEST(MidiUIDated, WithoutTimestampOnlyClockTicksAreQueued) {
    // The volume shows that an ordinary binding stays immediate here, and the bargraph shows that
    // the gate also stops clock ticks.
    Rig rig({control(K::CheckButton, {"clock"}), kVolume, control(K::VBargraph, {"clock"})});
    rig.settle();

    for (double date : {1.0, 2.0, 3.0}) {
        send(rig.handler, kClock, date);
    }
    send(rig.handler, cc(7, 127));

    // Each tick inverts the binding's state; a bargraph's gate is shut.
    EXPECT_EQ(drain(&rig.processor.zone(0)), (Queued{{1.0, 1.0f}, {2.0, 0.0f}, {3.0, 1.0f}}));
    EXPECT_EQ(drain(&rig.processor.zone(2)), Queued{});
    // The state that ticks invert is kept apart from the zone, which still holds 0 after three
    // ticks, while the queued values run 1, 0, 1.
    EXPECT_EQ(rig.processor.zone(0), 0.0f);
    EXPECT_EQ(drain(&rig.processor.zone(1)), Queued{});
    EXPECT_EQ(rig.processor.zone(1), 20000.0f);
}

TEST(MidiUILifetime, RunAndStopReachTheHandler) {
    RecordingHandler handler;
    MidiUI ui(&handler);
    // Covers both outcomes, to show that run passes on the handler's result instead of a fixed
    // one. The refused start is recorded too.
    handler.startResult = false;
    EXPECT_FALSE(ui.run());
    handler.startResult = true;
    EXPECT_TRUE(ui.run());
    ui.stop();
    EXPECT_EQ(handler.sent, (Sent{"startMidi", "startMidi", "stopMidi"}));
}

TEST(MidiUILifetime, ListensFromConstructionToDestruction) {
    RecordingHandler handler;
    BindingsDsp processor({kVolume});
    {
        // The inner scope ends the MidiUI while handler and processor live on, so what remains
        // registered can be observed afterwards.
        MidiUI ui(&handler);
        EXPECT_EQ(handler.receivers(), 1u);
        processor.buildUserInterface(&ui);
    }
    EXPECT_EQ(handler.receivers(), 0u);
    send(handler, cc(7, 127)); // would reach a dead receiver if it were still listed
    // The destroyed items must be gone from the update pass as well, otherwise it would report the
    // volume's first value.
    GUI::updateAllGuis();
    EXPECT_EQ(processor.zone(0), 0.0f);
    EXPECT_EQ(handler.sent, Sent{});
}

// Reports its own destruction through a flag owned by the test, which must outlive the handler.
class DeletionHandler : public midi_handler {
public:
    explicit DeletionHandler(bool* deleted) : midi_handler("owned"), fDeleted(deleted) {}
    ~DeletionHandler() override { *fDeleted = true; }

private:
    bool* fDeleted;
};

TEST(MidiUILifetime, DeletesTheHandlerOnlyWhenAsked) {
    for (bool owned : {false, true}) {
        bool deleted = false;
        auto* handler = new DeletionHandler(&deleted);
        // Building and deleting in one expression ends the MidiUI at once, so the flag shows what
        // its destructor did with the handler.
        delete new MidiUI(handler, owned);
        EXPECT_EQ(deleted, owned);
        // When not owned, the handler is still alive and has to be released here; in the other
        // round it is already gone, and a second delete would be undefined behaviour.
        if (!owned) {
            delete handler;
        }
    }
}

// A null handler must disable sending without disabling the bindings. run reports false, as there
// is nothing to start, and stop and the final update pass merely have to return normally.
TEST(MidiUILifetime, WithoutAHandlerBindingsStillTakeValuesAndUpdatesAreSafe) {
    BindingsDsp processor(everyBindingKind());
    MidiUI ui(nullptr);
    processor.buildUserInterface(&ui);
    EXPECT_FALSE(ui.run());
    ui.stop();
    // This is the dated overload that the handler would normally call: date, channel, controller,
    // value. Zone 0 is "volume", bound to controller 7, so 127 sets its maximum.
    ui.ctrlChange(0.0, 0, 7, 127); // still a receiver when called directly
    EXPECT_EQ(processor.zone(0), 20000.0f);
    GUI::updateAllGuis();
}

struct WheelCase {
    float wheel;
    float bend;
};

// The wheel has 16384 positions and therefore no exact centre: a ratio of 1 falls at 8191.5, so
// position 8192 already gives slightly more than 1. That is also why converting back may lose one
// step but must not gain one.
TEST(PitchWheelConversion, WheelToRatioAndBack) {
    for (const WheelCase& c :
         {WheelCase{0, 0.8908987f}, WheelCase{8192, 1.0000070f}, WheelCase{16383, 1.1224620f}}) {
        EXPECT_NEAR(uiMidiPitchWheel::wheel2bend(c.wheel), c.bend, 1e-7) << c.wheel;
        // The truncation may bring a round trip back one lower.
        const int back = uiMidiPitchWheel::bend2wheel(uiMidiPitchWheel::wheel2bend(c.wheel));
        EXPECT_GE(back, static_cast<int>(c.wheel) - 1) << c.wheel;
        EXPECT_LE(back, static_cast<int>(c.wheel)) << c.wheel;
    }
    struct BendCase {
        float bend;
        int wheel;
    };
    // Ratios outside the wheel's reach are held at its ends, and zero, negative values and NaN
    // give 0. The NaN result belongs to the conversion alone: a pitch wheel binding whose zone
    // turns NaN sends no message, as the outgoing cases show.
    for (const BendCase& c :
         {BendCase{1.0f, 8191}, BendCase{0.0f, 0}, BendCase{-1.0f, 0}, BendCase{kNaN, 0},
          BendCase{100.0f, 16383}, BendCase{std::numeric_limits<float>::infinity(), 16383}}) {
        EXPECT_EQ(uiMidiPitchWheel::bend2wheel(c.bend), c.wheel) << c.bend;
    }
}

} // namespace
