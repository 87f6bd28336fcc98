// An item that copies every new value of its zone into further zones (a group panel into its voices).
#pragma once

#include "controls/RuntimeExport.h"
#include "sync/uiItem.h"

#include <vector>

class DOMEGAUGE_API uiGroupItem : public uiItem {
public:
    uiGroupItem(GUI* ui, float* zone) : uiItem(ui, zone) {}

    // Takes the zone's value and writes it into each further zone, in the order they were added.
    // Items of those zones are not told: they catch up on the next update pass.
    void reflectZone() override;

    void addZone(float* zone) { fZones.push_back(zone); }

protected:
    std::vector<float*> fZones;
};
