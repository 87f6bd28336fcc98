#include "sync/uiTimedItem.h"

#include "sync/DatedControl.h"
#include "sync/GUI.h"
#include "sync/ringbuffer.h"

#include <cstdio>

uiTimedItem::uiTimedItem(GUI* ui, float* zone) : uiItem(ui, zone) {
    const GUI::RegistryGuard guard(GUI::registryLock());
    if (GUI::gTimedZoneMap.count(fZone) != 0) {
        return;
    }
    ringbuffer_t* ring = ringbuffer_create(kRingSize);
    if (ring == nullptr) {
        // No entry is made: every dated change of the zone then reports that it is lost.
        std::fputs("ringbuffer_create error DatedControl\n", stderr);
        return;
    }
    GUI::gTimedZoneMap[fZone] = ring;
    fOwnsRing = true;
}

uiTimedItem::~uiTimedItem() {
    if (!fOwnsRing) {
        return;
    }
    const GUI::RegistryGuard guard(GUI::registryLock());
    const auto entry = GUI::gTimedZoneMap.find(fZone);
    if (entry != GUI::gTimedZoneMap.end()) {
        ringbuffer_free(entry->second);
        GUI::gTimedZoneMap.erase(entry);
    }
}

void uiTimedItem::modifyZone(double date, float value) {
    const GUI::RegistryGuard guard(GUI::registryLock());
    const auto entry = GUI::gTimedZoneMap.find(fZone);
    // Whole records only, so that a consumer can always read the ring 16 bytes at a time. This is
    // the ring's only writer, so the space seen here can only grow before the write.
    if (entry == GUI::gTimedZoneMap.end() || ringbuffer_write_space(entry->second) < sizeof(DatedControl)) {
        std::fputs("ringbuffer_write error DatedControl\n", stderr);
        return;
    }
    const DatedControl record(date, value);
    ringbuffer_write(entry->second, reinterpret_cast<const char*>(&record), sizeof record);
}
