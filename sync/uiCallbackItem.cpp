#include "sync/uiCallbackItem.h"

#include "controls/ZoneAccess.h"

uiCallbackItem::uiCallbackItem(GUI* ui, float* zone, uiCallback callback, void* data)
    : uiItem(ui, zone), fCallback(callback), fData(data) {}

void uiCallbackItem::reflectZone() {
    fCache = loadZone(fZone);
    fCallback(fCache, fData);
}

void createUiCallbackItem(GUI* ui, float* zone, uiCallback callback, void* data) {
    // The constructor registers the item, and the GUI's zone list owns it from then on.
    new uiCallbackItem(ui, zone, callback, data);
}
