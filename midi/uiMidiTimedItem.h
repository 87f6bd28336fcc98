// The base of the MIDI binding items: a zone-registry item that also takes dated changes.
#pragma once

#include "midi/uiMidi.h"
#include "sync/uiTimedItem.h"

// The constructor registers the item under the zone with the GUI, which then owns it, and gives the
// zone its ring of dated values if it has none yet.
class uiMidiTimedItem : public uiMidi, public uiTimedItem {
public:
    uiMidiTimedItem(midi* midi_out, GUI* ui, float* zone, bool input)
        : uiMidi(midi_out, input), uiTimedItem(ui, zone) {}

    // Each kind says what it sends when its zone changed.
    void reflectZone() override {}
};
