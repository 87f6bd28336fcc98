/*
 * Passes stop messages to the zone undated and reports a zone that left 1 as a stop.
 */
#include "midi/uiMidiStop.h"

#include "controls/ZoneAccess.h"
#include "midi/midi.h"

void uiMidiStop::modifyZone(double /*date*/, float value) {
    if (fInput) {
        uiMidiTimedItem::modifyZone(value);
    }
}

void uiMidiStop::reflectZone() {
    fCache = loadZone(fZone);
    // 0 and 0.5 both send a stop; 1 is only cached.
    if (fCache != 1.0f) {
        fMidiOut->stopSync(0.0);
    }
}
