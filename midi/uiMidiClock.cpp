/*
 * Turns clock ticks into alternating zone values, and zone changes into ticks.
 */
#include "midi/uiMidiClock.h"

#include "controls/ZoneAccess.h"
#include "midi/midi.h"

void uiMidiClock::modifyZone(double date, float /*value*/) {
    if (fInput) {
        // Flipped before queuing, so the first tick queues 1 and the second 0.
        fState = !fState;
        uiMidiTimedItem::modifyZone(date, fState ? 1.0f : 0.0f);
    }
}

void uiMidiClock::reflectZone() {
    fCache = loadZone(fZone);
    fMidiOut->clock(0.0);
}
