// Controller messages, scaled onto the control's range; a change of the zone sends the scaled value back.
#pragma once

#include "midi/midi.h"
#include "midi/uiMidiScaledItem.h"

class uiMidiCtrlChange : public uiMidiScaledItem {
public:
    uiMidiCtrlChange(midi* midi_out, int ctrl, GUI* ui, float* zone, float min, float max, bool input)
        : uiMidiScaledItem(midi_out, ui, zone, min, max, input), fCtrl(ctrl) {}

    // On channel 0.
    void reflectZone() override {
        int value = 0;
        if (takeDataByte(value)) {
            fMidiOut->ctrlChange(0, fCtrl, value);
        }
    }

protected:
    int fCtrl;
};
