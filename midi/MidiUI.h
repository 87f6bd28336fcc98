// Binds MIDI messages to a processor's controls in both directions, as each control's "midi"
// metadata asks.
#pragma once

#include "midi/midi.h"
#include "midi/midi_handler.h"
#include "sync/GUI.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

class uiMidiCtrlChange;
class uiMidiKeyOn;
class uiMidiKeyOff;
class uiMidiKeyPress;
class uiMidiProgChange;
class uiMidiChanPress;
class uiMidiPitchWheel;
class uiMidiStart;
class uiMidiStop;
class uiMidiClock;

// Walked over a control description, it creates one binding item per recognised "midi" value of a
// control and registers it under the control's zone; the items belong to this GUI's registry.
// Registered with its handler, it turns incoming messages into zone values (channels are ignored);
// when an update pass finds a bound zone changed, the item sends the matching message to the
// handler, always on channel 0.
// Threads: incoming messages and the update passes that send MIDI out run on the one control
// thread; zones are read and written as single floats while the audio thread uses them.
class MidiUI : public GUI, public midi {
public:
    // Registers itself with the handler's addMidiIn. A null handler leaves the bindings deaf and
    // their outgoing messages unsent.
    explicit MidiUI(midi_handler* handler, bool delete_handler = false);
    // Leaves the handler, and deletes it when asked to; the GUI base then deletes every item.
    ~MidiUI() override;

    bool run() override;
    void stop() override;

    // Metadata waits for the next control added, past any group opened in between.
    void declare(float* zone, const char* key, const char* value) override;

    void addButton(const char* label, float* zone) override;
    void addCheckButton(const char* label, float* zone) override;
    // The initial value and the step are not used.
    void addVerticalSlider(const char* label, float* zone, float init, float min, float max,
                           float step) override;
    void addHorizontalSlider(const char* label, float* zone, float init, float min, float max,
                             float step) override;
    void addNumEntry(const char* label, float* zone, float init, float min, float max, float step) override;
    // Bargraphs are written by the processor: their bindings only send.
    void addHorizontalBargraph(const char* label, float* zone, float min, float max) override;
    void addVerticalBargraph(const char* label, float* zone, float min, float max) override;

    // Creates the items that the pending "midi" values ask for, in declaration order, then forgets
    // every pending pair. Unrecognised values are ignored; "timestamp" switches this whole mapping,
    // bindings made earlier included, to dated delivery for good.
    void addGenericZone(float* zone, float min, float max, bool input);

    using midi::chanPress;
    using midi::clock;
    using midi::ctrlChange;
    using midi::ctrlChange14bits;
    using midi::keyOff;
    using midi::keyOn;
    using midi::keyPress;
    using midi::pitchWheel;
    using midi::progChange;
    using midi::startSync;
    using midi::stopSync;

    // Always null: no voice is started here.
    MapUI* keyOn(double date, int channel, int note, int velocity) override;
    // "keyoff" bindings get the velocity, "key" bindings 0.
    void keyOff(double date, int channel, int note, int velocity) override;
    void ctrlChange(double date, int channel, int ctrl, int value) override;
    // Program-change and channel-pressure bindings receive 1.
    void progChange(double date, int channel, int pgm) override;
    void pitchWheel(double date, int channel, int wheel) override;
    void keyPress(double date, int channel, int note, int pressure) override;
    void chanPress(double date, int channel, int press) override;
    // Not bound: ignored.
    void ctrlChange14bits(double date, int channel, int ctrl, int value) override;
    // Transport and clock always take the dated path: start and stop apply at once, clock ticks queue.
    void startSync(double date) override;
    void stopSync(double date) override;
    void clock(double date) override;

protected:
    template <class Item>
    using Table = std::map<int, std::vector<Item*>>;

    // Immediate, or dated once "timestamp" was declared.
    template <class Item>
    void deliver(const std::vector<Item*>& items, double date, float value);
    template <class Item>
    void deliver(const Table<Item>& table, int key, double date, float value);

    // Where the items send: the handler, or a receiver that ignores everything when there is none.
    midi* output();

    Table<uiMidiCtrlChange> fCtrlChangeItems;
    Table<uiMidiProgChange> fProgChangeItems;
    Table<uiMidiChanPress> fChanPressItems;
    Table<uiMidiKeyOn> fKeyOnItems; // "keyon" bindings: note-ons only
    Table<uiMidiKeyOff> fKeyOffItems;
    Table<uiMidiKeyOn> fKeyItems; // "key" bindings: note-ons and note-offs
    Table<uiMidiKeyPress> fKeyPressItems;
    std::vector<uiMidiPitchWheel*> fPitchWheelItems;
    std::vector<uiMidiStart*> fStartItems;
    std::vector<uiMidiStop*> fStopItems;
    std::vector<uiMidiClock*> fClockItems;

    std::vector<std::pair<std::string, std::string>> fPendingMeta; // declared for the next control

    midi_handler* fMidiHandler;
    bool fDeleteHandler;
    bool fDated = false;
    midi fNoOutput;
};
