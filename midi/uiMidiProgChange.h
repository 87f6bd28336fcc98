// A program change sets the zone to 1; the zone becoming non-zero sends that program change.
#pragma once

#include "midi/midi.h"
#include "midi/uiMidiTimedItem.h"

// No gate: a program change sets the zone even on a bargraph.
class uiMidiProgChange : public uiMidiTimedItem {
public:
    uiMidiProgChange(midi* midi_out, int pgm, GUI* ui, float* zone, bool input)
        : uiMidiTimedItem(midi_out, ui, zone, input), fProgram(pgm) {}

    // On channel 0; NaN counts as non-zero.
    void reflectZone() override;

protected:
    int fProgram;
};
