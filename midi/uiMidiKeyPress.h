// Polyphonic key pressure, scaled onto the control's range; a change of the zone sends the scaled value back.
#pragma once

#include "midi/midi.h"
#include "midi/uiMidiScaledItem.h"

class uiMidiKeyPress : public uiMidiScaledItem {
public:
    uiMidiKeyPress(midi* midi_out, int key, GUI* ui, float* zone, float min, float max, bool input)
        : uiMidiScaledItem(midi_out, ui, zone, min, max, input), fKey(key) {}

    // On channel 0.
    void reflectZone() override {
        int value = 0;
        if (takeDataByte(value)) {
            fMidiOut->keyPress(0, fKey, value);
        }
    }

protected:
    int fKey;
};
