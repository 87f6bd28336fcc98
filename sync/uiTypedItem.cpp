#include "sync/uiTypedItem.h"

#include "controls/ZoneAccess.h"
#include "sync/GUI.h"

uiTypedItem<float>::uiTypedItem(GUI* ui, float* zone)
    : uiItemBase(ui, zone), fGUI(ui), fZone(zone), fCache(kInitialCache) {
    fGUI->registerZone(fZone, this);
}

void uiTypedItem<float>::modifyZone(float value) {
    const GUI::RegistryGuard guard(GUI::registryLock());
    fCache = value;
    // Ordered comparison: equal values (and +0 against -0) leave the zone and the other items alone.
    if (loadZone(fZone) == value) {
        return;
    }
    storeZone(fZone, value);
    // This item's cache already holds the value, so only the zone's other items are reflected.
    fGUI->updateZone(fZone);
}
