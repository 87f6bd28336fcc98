#include "sync/GUI.h"

#include "controls/ZoneAccess.h"
#include "sync/uiItemBase.h"

std::list<GUI*> GUI::fGuiList;
std::map<float*, ringbuffer_t*> GUI::gTimedZoneMap;

GUI::GUI() {
    fGuiList.push_back(this);
}

GUI::~GUI() {
    // Delete the items zone by zone in ascending order while this GUI is still whole; the map's own
    // destruction order is unspecified.
    for (auto& entry : fZoneMap) {
        entry.second.reset();
    }
    fGuiList.remove(this);
}

void GUI::registerZone(float* zone, uiItemBase* item) {
    std::unique_ptr<clist>& items = fZoneMap[zone];
    if (!items) {
        items = std::make_unique<clist>();
    }
    items->push_back(item);
}

void GUI::updateZone(float* zone) {
    // find, not operator[]: an unknown zone must not gain an empty entry.
    const auto entry = fZoneMap.find(zone);
    if (entry != fZoneMap.end() && zone != nullptr) {
        reflect(zone, *entry->second);
    }
}

void GUI::updateAllZones() {
    for (const auto& [zone, items] : fZoneMap) {
        if (zone != nullptr) {
            reflect(zone, *items);
        }
    }
}

void GUI::updateAllGuis() {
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
