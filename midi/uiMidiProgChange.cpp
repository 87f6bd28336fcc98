/*
 * Sends the bound program for a non-zero zone; zero only updates the cache.
 */
#include "midi/uiMidiProgChange.h"

#include "controls/ZoneAccess.h"

void uiMidiProgChange::reflectZone() {
    fCache = loadZone(fZone);
    if (fCache != 0.0f) {
        fMidiOut->progChange(0, fProgram);
    }
}
