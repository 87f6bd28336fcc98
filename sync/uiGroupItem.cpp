/*
 * Fans one zone's value out to others.
 */
#include "sync/uiGroupItem.h"

#include "controls/ZoneAccess.h"

void uiGroupItem::reflectZone() {
    // Caching stops later passes repeating the copy, except for NaN.
    fCache = loadZone(fZone);
    for (float* zone : fZones) {
        storeZone(zone, fCache);
    }
}
