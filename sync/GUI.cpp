#include "sync/GUI.h"

#include "controls/ZoneAccess.h"
#include "sync/uiItemBase.h"

std::list<GUI*> GUI::fGuiList;
std::map<float*, ringbuffer_t*> GUI::gTimedZoneMap;

std::recursive_mutex& GUI::registryLock() {
    // Made on first use: GUIs may be built by other modules' static objects before this one's.
    static std::recursive_mutex lock;
    return lock;
}

GUI::GUI() {
    const RegistryGuard guard(registryLock());
    fGuiList.push_back(this);
}

GUI::~GUI() {
    const RegistryGuard guard(registryLock());
    // Delete the items zone by zone in ascending order while this GUI is still whole; the map's own
    // destruction order is unspecified.
    for (auto& entry : fZoneMap) {
        entry.second.reset();
    }
    fGuiList.remove(this);
}

void GUI::registerZone(float* zone, uiItemBase* item) {
    const RegistryGuard guard(registryLock());
    std::unique_ptr<clist>& items = fZoneMap[zone];
    if (!items) {
        items = std::make_unique<clist>();
    }
    items->push_back(item);
}

void GUI::updateZone(float* zone) {
    const RegistryGuard guard(registryLock());
    // find, not operator[]: an unknown zone must not gain an empty entry.
    const auto entry = fZoneMap.find(zone);
    if (entry != fZoneMap.end() && zone != nullptr) {
        reflect(zone, *entry->second);
    }
}

void GUI::updateAllZones() {
    const RegistryGuard guard(registryLock());
    for (const auto& [zone, items] : fZoneMap) {
        if (zone != nullptr) {
            reflect(zone, *items);
        }
    }
}

void GUI::updateAllGuis() {
    const RegistryGuard guard(registryLock());
    for (GUI* ui : fGuiList) {
        ui->updateAllZones();
    }
}

void GUI::reflect(float* zone, const clist& items) {
    // Read once: a reflectZone may write this very zone, and the remaining items are still compared
    // with the value the pass found.
    const float value = loadZone(zone);
    for (uiItemBase* item : items) {
        // Unordered (NaN on either side) counts as different.
        if (item->cache() != value) {
            item->reflectZone();
        }
    }
}
