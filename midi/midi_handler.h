// The MIDI hub: decodes messages that arrive already split into type, channel and data bytes and
// hands each one to every registered receiver.
#pragma once

#include "controls/RuntimeExport.h"
#include "midi/midi.h"

#include <string>
#include <vector>

// The handler is itself a midi (so it can stand where a MIDI output is expected); its own midi
// operations are the interface's defaults and do nothing.
// Threads: messages are decoded and delivered on the caller's thread, receivers one after the
// other, without locks; addMidiIn and removeMidiIn must not run while a message is dispatched.
class DOMEGAUGE_API midi_handler : public midi {
public:
    explicit midi_handler(const std::string& name) : fName(name) {}
    ~midi_handler() override = default;

    midi_handler(const midi_handler&) = delete;
    midi_handler& operator=(const midi_handler&) = delete;

    // Opens no device: a handler bound to a real MIDI port would override these.
    virtual bool startMidi() { return true; }
    virtual void stopMidi() {}

    void setName(const std::string& name) { fName = name; }

    // Not owned. A null receiver is ignored; one added twice gets every message twice.
    void addMidiIn(midi* receiver);
    // Removes the first occurrence only.
    void removeMidiIn(midi* receiver);

    // One-byte real-time messages: the type is the whole status byte.
    void handleSync(double date, int type);
    // Channel messages: the type is the status byte with its channel bits cleared and the channel
    // comes apart, so a type that still carries channel bits matches nothing. No running status, no
    // channel filter and no range check: the receivers decide what a channel or a value means.
    void handleData1(double date, int type, int channel, int data1);
    void handleData2(double date, int type, int channel, int data1, int data2);

protected:
    std::vector<midi*> fMidiInputs; // in order of addition
    std::string fName;
};
