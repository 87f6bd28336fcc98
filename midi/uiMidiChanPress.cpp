/*
 * Sends the bound pressure for a non-zero zone; zero only updates the cache.
 */
#include "midi/uiMidiChanPress.h"

#include "controls/ZoneAccess.h"

void uiMidiChanPress::reflectZone() {
    fCache = loadZone(fZone);
    if (fCache != 0.0f) {
        fMidiOut->chanPress(0, fPressure);
    }
}
