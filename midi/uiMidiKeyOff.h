// Note-off velocities scaled onto the control's range; a change of the zone sends a note-off.
#pragma once

#include "midi/midi.h"
#include "midi/uiMidiScaledItem.h"

class uiMidiKeyOff : public uiMidiScaledItem {
public:
    uiMidiKeyOff(midi* midi_out, int key, GUI* ui, float* zone, float min, float max, bool input)
        : uiMidiScaledItem(midi_out, ui, zone, min, max, input), fKey(key) {}

    // On channel 0.
    void reflectZone() override {
        int value = 0;
        if (takeDataByte(value)) {
            fMidiOut->keyOff(0, fKey, value);
        }
    }

protected:
    int fKey;
};
