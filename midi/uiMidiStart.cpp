/*
 * Passes start messages to the zone undated and reports a non-zero zone as a start.
 */
#include "midi/uiMidiStart.h"

#include "controls/ZoneAccess.h"
#include "midi/midi.h"

void uiMidiStart::modifyZone(double /*date*/, float value) {
    if (fInput) {
        uiMidiTimedItem::modifyZone(value);
    }
}

void uiMidiStart::reflectZone() {
    fCache = loadZone(fZone);
    // A return to 0 is cached but sends nothing.
    if (fCache != 0.0f) {
        fMidiOut->startSync(0.0);
    }
}
