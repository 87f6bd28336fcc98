// A start message sets the zone to 1 at once; the zone becoming non-zero sends a start.
#pragma once

#include "midi/uiMidiTimedItem.h"

class uiMidiStart : public uiMidiTimedItem {
public:
    uiMidiStart(midi* midi_out, GUI* ui, float* zone, bool input)
        : uiMidiTimedItem(midi_out, ui, zone, input) {}

    using uiMidiTimedItem::modifyZone;
    // Transport messages apply at once, so the date is dropped; only when input is open.
    void modifyZone(double date, float value) override;

    // A non-zero zone value (NaN included) sends a start (date 0).
    void reflectZone() override;
};
