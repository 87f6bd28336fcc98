// Note-on velocities scaled onto the control's range (with a "key" binding, note-offs too, as 0); a
// change of the zone sends a note-on with the scaled velocity.
#pragma once

#include "midi/midi.h"
#include "midi/uiMidiScaledItem.h"

class uiMidiKeyOn : public uiMidiScaledItem {
public:
    uiMidiKeyOn(midi* midi_out, int key, GUI* ui, float* zone, float min, float max, bool input)
        : uiMidiScaledItem(midi_out, ui, zone, min, max, input), fKey(key) {}

    // On channel 0.
    void reflectZone() override {
        int value = 0;
        if (takeDataByte(value)) {
            fMidiOut->keyOn(0, fKey, value);
        }
    }

protected:
    int fKey;
};
