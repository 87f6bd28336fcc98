// The base of items whose dated changes queue in the zone's ring instead of reaching the zone.
#pragma once

#include "sync/uiItem.h"

#include <cstdint>

// One ring per zone for the whole program, in GUI::gTimedZoneMap: the zone's first timed item
// creates it and frees it when destroyed; later items on the zone share it.
class uiTimedItem : public uiItem {
public:
    static constexpr std::uint64_t kRingSize = 8192;

    uiTimedItem(GUI* ui, float* zone);
    ~uiTimedItem() override;

    using uiItem::modifyZone;
    // Queues (date, value) as one whole record; the zone, the cache and the zone's other items are
    // left alone. A full ring, or a zone without a ring, loses the change with a message.
    void modifyZone(double date, float value) override;

protected:
    bool fOwnsRing = false;
};
