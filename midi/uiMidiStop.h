// A stop message sets the zone to 0 at once; the zone leaving 1 sends a stop.
#pragma once

#include "midi/uiMidiTimedItem.h"

class uiMidiStop : public uiMidiTimedItem {
public:
    uiMidiStop(midi* midi_out, GUI* ui, float* zone, bool input)
        : uiMidiTimedItem(midi_out, ui, zone, input) {}

    using uiMidiTimedItem::modifyZone;
    // Transport messages apply at once, so the date is dropped; only when input is open.
    void modifyZone(double date, float value) override;

    // A zone value other than 1 (NaN included) sends a stop (date 0).
    void reflectZone() override;
};
