// Each clock message toggles a state and queues it as 0 or 1; a change of the zone sends a clock.
#pragma once

#include "midi/uiMidiTimedItem.h"

class uiMidiClock : public uiMidiTimedItem {
public:
    uiMidiClock(midi* midi_out, GUI* ui, float* zone, bool input)
        : uiMidiTimedItem(midi_out, ui, zone, input) {}

    using uiMidiTimedItem::modifyZone;
    // The value is not used: the clock only ticks, and only when input is open.
    void modifyZone(double date, float value) override;

    // Always sends a clock (date 0).
    void reflectZone() override;

protected:
    bool fState = false;
};
