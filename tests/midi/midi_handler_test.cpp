/*
 * Checks how midi_handler turns a message type and its data bytes into dated operations on the
 * receivers added to it, and how the midi base class passes dated operations on to undated ones. A
 * message goes in through handleSync, handleData1 or handleData2, the hub calls its receivers, and
 * a recording receiver turns the call into a line of text that the test compares with the expected
 * log. The hub is given pointers to receivers on the stack, so the tests declare the log first,
 * then the receivers, then the hub, and these are destroyed in reverse order.
 */
#include "midi/midi_handler.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

// The cast cuts the date to a whole number, so 7.0 and 7.9 both print as @7. An operation keyOn at
// 7.0 with the arguments 1, 60 and 100 gives "keyOn @7 1 60 100", the form that the expected lists
// must match to the letter.
std::string line(const std::string& op, double date, const std::vector<int>& args) {
    std::string text = op + " @" + std::to_string(static_cast<int>(date));
    for (int a : args) {
        text += " " + std::to_string(a);
    }
    return text;
}

// Records every dated operation the handler calls, under its own name, into a shared log.
class DatedReceiver : public midi {
public:
    // The log is borrowed and must outlive the receiver. Receivers may share one log, which then
    // shows the order of calls between them.
    DatedReceiver(std::vector<std::string>* log, std::string name) : fLog(log), fName(std::move(name)) {}

    using midi::chanPress;
    using midi::clock;
    using midi::ctrlChange;
    using midi::keyOff;
    using midi::keyOn;
    using midi::keyPress;
    using midi::pitchWheel;
    using midi::progChange;
    using midi::startSync;
    using midi::stopSync;

    // The using declarations above keep the undated overloads visible, since overriding one
    // overload of a name hides the others. The comma operator records the call first and then
    // yields the null pointer that is returned.
    MapUI* keyOn(double d, int c, int p, int v) override { return note("keyOn", d, {c, p, v}), nullptr; }
    void keyOff(double d, int c, int p, int v) override { note("keyOff", d, {c, p, v}); }
    void keyPress(double d, int c, int p, int v) override { note("keyPress", d, {c, p, v}); }
    void chanPress(double d, int c, int v) override { note("chanPress", d, {c, v}); }
    void pitchWheel(double d, int c, int w) override { note("pitchWheel", d, {c, w}); }
    void ctrlChange(double d, int c, int n, int v) override { note("ctrlChange", d, {c, n, v}); }
    void progChange(double d, int c, int p) override { note("progChange", d, {c, p}); }
    void startSync(double d) override { note("startSync", d, {}); }
    void stopSync(double d) override { note("stopSync", d, {}); }
    void clock(double d) override { note("clock", d, {}); }

private:
    // The receiver's name goes in front, so a line of a shared log, such as "first clock @1",
    // tells who was called.
    void note(const std::string& op, double d, const std::vector<int>& args) {
        fLog->push_back(fName + " " + line(op, d, args));
    }
    std::vector<std::string>* fLog;
    std::string fName;
};

// Selects the hub's entry point by the number of data bytes that it takes: none, one or two.
enum class Entry { Sync, Data1, Data2 };

// One message and the log it must leave behind. Fields that the chosen entry point does not take
// are 0 in the table, and an empty delivered list means that no operation may be called.
struct DecodeCase {
    const char* name;
    Entry entry;
    int type, channel, data1, data2;
    std::vector<std::string> delivered;
};

// GoogleTest finds this function by argument-dependent lookup, so a failing case is printed by its
// name and not as the bytes of the struct.
void PrintTo(const DecodeCase& c, std::ostream* os) {
    *os << c.name;
}

// Arguments that the chosen entry point has no parameter for are dropped here, so a Sync case
// passes on just the date and the type.
void handle(midi_handler& hub, Entry entry, double date, int type, int channel, int data1, int data2) {
    switch (entry) {
    case Entry::Sync:
        hub.handleSync(date, type);
        break;
    case Entry::Data1:
        hub.handleData1(date, type, channel, data1);
        break;
    case Entry::Data2:
        hub.handleData2(date, type, channel, data1, data2);
        break;
    }
}

class Decoding : public testing::TestWithParam<DecodeCase> {};

// A new hub and log for each case mean that the log holds the effect of one message. Comparing the
// whole log catches an extra call as well as a missing one.
TEST_P(Decoding, DeliversTheMatchingDatedOperationOrNothing) {
    const DecodeCase& c = GetParam();
    std::vector<std::string> log;
    DatedReceiver receiver(&log, "r");
    midi_handler hub("MIDIHandler");
    hub.addMidiIn(&receiver);

    handle(hub, c.entry, 7.0, c.type, c.channel, c.data1, c.data2);

    EXPECT_EQ(log, c.delivered);
}

// The type must have a zero channel part, as the channel travels separately: 0xC5 and 0x91 deliver
// nothing. A note-on with velocity 0 arrives as keyOff. The wheel value joins two 7-bit halves,
// low half first: 0 + 64 * 128 = 8192 at the centre and 127 + 127 * 128 = 16383 at the top. With
// 0x1000000 as the high half the product is 2 to the power 31, which as a 32-bit int reads
// -2147483648.
INSTANTIATE_TEST_SUITE_P(
    Messages, Decoding,
    testing::Values(
        DecodeCase{"clock", Entry::Sync, 0xF8, 0, 0, 0, {"r clock @7"}},
        DecodeCase{"start", Entry::Sync, 0xFA, 0, 0, 0, {"r startSync @7"}},
        DecodeCase{"stop", Entry::Sync, 0xFC, 0, 0, 0, {"r stopSync @7"}},
        DecodeCase{"continue_is_not_decoded", Entry::Sync, 0xFB, 0, 0, 0, {}},
        DecodeCase{"active_sensing_is_not_decoded", Entry::Sync, 0xFE, 0, 0, 0, {}},
        DecodeCase{"program", Entry::Data1, 0xC0, 5, 3, 0, {"r progChange @7 5 3"}},
        DecodeCase{"channel_pressure", Entry::Data1, 0xD0, 2, 90, 0, {"r chanPress @7 2 90"}},
        DecodeCase{"program_with_channel_bits", Entry::Data1, 0xC5, 0, 3, 0, {}},
        DecodeCase{"three_byte_type_on_two_byte_entry", Entry::Data1, 0xB0, 0, 7, 0, {}},
        DecodeCase{"note_off", Entry::Data2, 0x80, 1, 60, 33, {"r keyOff @7 1 60 33"}},
        DecodeCase{"note_on_velocity_zero", Entry::Data2, 0x90, 1, 60, 0, {"r keyOff @7 1 60 0"}},
        DecodeCase{"note_on", Entry::Data2, 0x90, 1, 60, 100, {"r keyOn @7 1 60 100"}},
        DecodeCase{"note_on_with_channel_bits", Entry::Data2, 0x91, 0, 60, 100, {}},
        DecodeCase{"controller", Entry::Data2, 0xB0, 15, 7, 127, {"r ctrlChange @7 15 7 127"}},
        DecodeCase{"wheel_centre", Entry::Data2, 0xE0, 0, 0, 64, {"r pitchWheel @7 0 8192"}},
        DecodeCase{"wheel_top", Entry::Data2, 0xE0, 0, 127, 127, {"r pitchWheel @7 0 16383"}},
        DecodeCase{"key_pressure", Entry::Data2, 0xA0, 3, 64, 20, {"r keyPress @7 3 64 20"}},
        DecodeCase{"two_byte_type_on_three_byte_entry", Entry::Data2, 0xC0, 0, 3, 4, {}},
        // No channel filter and no range check: the receivers decide what these mean.
        DecodeCase{"channel_out_of_range", Entry::Data2, 0xB0, 99, 7, 1, {"r ctrlChange @7 99 7 1"}},
        DecodeCase{"data_out_of_range", Entry::Data2, 0xB0, 0, 300, -4, {"r ctrlChange @7 0 300 -4"}},
        // Far outside the data-byte range the wheel value wraps instead of overflowing.
        DecodeCase{
            "wheel_huge_data", Entry::Data2, 0xE0, 0, 0, 0x1000000, {"r pitchWheel @7 0 -2147483648"}}),
    [](const testing::TestParamInfo<DecodeCase>& c) { return std::string(c.param.name); });

// Both receivers write to one log, so the expected list fixes the order between them too: a
// message reaches first and then second before the next message is handled.
TEST(MidiHandler, ReceiversGetEachMessageInOrderOfAddition) {
    std::vector<std::string> log;
    DatedReceiver first(&log, "first");
    DatedReceiver second(&log, "second");
    midi_handler hub("MIDIHandler");
    hub.addMidiIn(&first);
    hub.addMidiIn(nullptr); // ignored
    hub.addMidiIn(&second);

    hub.handleSync(1.0, 0xF8);
    hub.handleData1(2.0, 0xC0, 0, 9);

    EXPECT_EQ(log, (std::vector<std::string>{"first clock @1", "second clock @1", "first progChange @2 0 9",
                                             "second progChange @2 0 9"}));
}

// A receiver added twice is called twice for one message, at both of its places in the order, and
// one removal takes out one of the two.
TEST(MidiHandler, RemovingAReceiverAddedTwiceLeavesOneRegistration) {
    std::vector<std::string> log;
    DatedReceiver twice(&log, "twice");
    DatedReceiver other(&log, "other");
    midi_handler hub("MIDIHandler");
    hub.addMidiIn(&twice);
    hub.addMidiIn(&other);
    hub.addMidiIn(&twice);

    hub.handleSync(0.0, 0xFA);
    EXPECT_EQ(log,
              (std::vector<std::string>{"twice startSync @0", "other startSync @0", "twice startSync @0"}));

    // Emptied so that the next comparison sees just what follows the removal. The order other,
    // twice shows which registration went: dropping the later one would have left twice, other.
    log.clear();
    hub.removeMidiIn(&twice); // the first occurrence goes
    hub.handleSync(0.0, 0xFA);
    EXPECT_EQ(log, (std::vector<std::string>{"other startSync @0", "twice startSync @0"}));

    log.clear();
    // This takes out the last registration of the receiver, so the call after it has nothing to
    // find.
    hub.removeMidiIn(&twice);
    hub.removeMidiIn(&twice); // no longer there: nothing happens
    hub.handleSync(0.0, 0xFA);
    EXPECT_EQ(log, (std::vector<std::string>{"other startSync @0"}));
}

// Overrides only the undated operations, as most receivers do.
class UndatedReceiver : public midi {
public:
    std::vector<std::string> log;

    using midi::chanPress;
    using midi::ctrlChange;
    using midi::ctrlChange14bits;
    using midi::keyOff;
    using midi::keyOn;
    using midi::keyPress;
    using midi::pitchWheel;
    using midi::progChange;
    using midi::sysEx;

    MapUI* keyOn(int c, int p, int v) override { return note("keyOn", {c, p, v}), nullptr; }
    void keyOff(int c, int p, int v) override { note("keyOff", {c, p, v}); }
    void keyPress(int c, int p, int v) override { note("keyPress", {c, p, v}); }
    void chanPress(int c, int v) override { note("chanPress", {c, v}); }
    void ctrlChange(int c, int n, int v) override { note("ctrlChange", {c, n, v}); }
    void ctrlChange14bits(int c, int n, int v) override { note("ctrlChange14bits", {c, n, v}); }
    void pitchWheel(int c, int w) override { note("pitchWheel", {c, w}); }
    void progChange(int c, int p) override { note("progChange", {c, p}); }
    // Just the size is logged, so a message of three bytes appears as "sysEx 3".
    void sysEx(std::vector<unsigned char>& m) override { note("sysEx", {static_cast<int>(m.size())}); }

private:
    void note(const std::string& op, const std::vector<int>& args) {
        std::string text = op;
        for (int a : args) {
            text += " " + std::to_string(a);
        }
        log.push_back(text);
    }
};

TEST(MidiDefaults, DatedFormsReachTheUndatedOnesWithoutTheDate) {
    UndatedReceiver receiver;
    // The receiver overrides none of the dated forms, so the calls below run the defaults of the
    // base class, which must call the undated virtual functions with the remaining arguments.
    midi& dated = receiver;
    std::vector<unsigned char> message{0xF0, 0x7E, 0xF7};

    // The null is the undated override's own result, handed back through the dated form.
    EXPECT_EQ(dated.keyOn(1.0, 2, 60, 100), nullptr);
    dated.keyOff(1.0, 2, 60, 10);
    dated.keyPress(1.0, 2, 60, 30);
    dated.chanPress(1.0, 2, 40);
    dated.pitchWheel(1.0, 2, 9000);
    dated.ctrlChange(1.0, 2, 7, 64);
    dated.ctrlChange14bits(1.0, 2, 7, 12000);
    dated.progChange(1.0, 2, 3);
    dated.sysEx(1.0, message);
    dated.startSync(1.0); // no undated form: these do nothing
    dated.stopSync(1.0);
    dated.clock(1.0);

    // Twelve calls leave nine entries, as startSync, stopSync and clock leave no trace.
    EXPECT_EQ(receiver.log,
              (std::vector<std::string>{"keyOn 2 60 100", "keyOff 2 60 10", "keyPress 2 60 30",
                                        "chanPress 2 40", "pitchWheel 2 9000", "ctrlChange 2 7 64",
                                        "ctrlChange14bits 2 7 12000", "progChange 2 3", "sysEx 3"}));
}

// Joins both halves of the tests above: the hub calls the dated ctrlChange, and its default passes
// 4, 7 and 99 on to the undated override.
TEST(MidiDefaults, AControllerMessageThroughTheHubReachesAnUndatedOnlyReceiver) {
    UndatedReceiver receiver;
    midi_handler hub("MIDIHandler");
    hub.addMidiIn(&receiver);

    hub.handleData2(3.0, 0xB0, 4, 7, 99);

    EXPECT_EQ(receiver.log, (std::vector<std::string>{"ctrlChange 4 7 99"}));
}

} // namespace
