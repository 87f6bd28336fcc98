// The base of the bindings whose value is a MIDI data byte scaled onto the control's range
// (controllers, note velocities, key pressure).
#pragma once

#include "controls/LinearValueConverter.h"
#include "midi/uiMidiTimedItem.h"

class uiMidiScaledItem : public uiMidiTimedItem {
public:
    // [0, 127] maps linearly onto the control's [min, max].
    uiMidiScaledItem(midi* midi_out, GUI* ui, float* zone, float min, float max, bool input);

    // Incoming values are clamped into [0, 127] and scaled, and only when input is open.
    void modifyZone(float value) override;
    void modifyZone(double date, float value) override;

protected:
    // Takes the zone's value into the cache and gives it back as a data byte, scaled and truncated
    // toward zero. A zone holding NaN has no data byte, and false says that nothing is to be sent.
    bool takeDataByte(int& value);

    LinearValueConverter fConverter;
};
