// What every MIDI binding item has: where its outgoing messages go and whether incoming ones count.
#pragma once

class midi;

class uiMidi {
public:
    // The output is not owned and outlives the item.
    uiMidi(midi* midi_out, bool input) : fMidiOut(midi_out), fInput(input) {}
    virtual ~uiMidi() = default;

    uiMidi(const uiMidi&) = delete;
    uiMidi& operator=(const uiMidi&) = delete;

protected:
    midi* fMidiOut;
    bool fInput; // false for bargraphs: incoming MIDI must not change what the processor writes
};
