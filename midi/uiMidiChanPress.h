// A channel-pressure message of one pressure value sets the zone to 1; the zone becoming non-zero
// sends that pressure.
#pragma once

#include "midi/midi.h"
#include "midi/uiMidiTimedItem.h"

// No gate: channel pressure sets the zone even on a bargraph.
class uiMidiChanPress : public uiMidiTimedItem {
public:
    uiMidiChanPress(midi* midi_out, int press, GUI* ui, float* zone, bool input)
        : uiMidiTimedItem(midi_out, ui, zone, input), fPressure(press) {}

    // On channel 0; NaN counts as non-zero.
    void reflectZone() override;

protected:
    int fPressure;
};
