// The base of the MIDI binding items: a zone-registry item that also takes dated changes.
#pragma once

#include "midi/uiMidi.h"
#include "sync/uiItem.h"

// The constructor registers the item under the zone with the GUI, which then owns it.
class uiMidiTimedItem : public uiMidi, public uiItem {
public:
    uiMidiTimedItem(midi* midi_out, GUI* ui, float* zone, bool input)
        : uiMidi(midi_out, input), uiItem(ui, zone) {}

    // Each kind says what it sends when its zone changed.
    void reflectZone() override {}
};
