// The item base that holds its GUI, its zone and the last value it saw there.
#pragma once

#include "controls/RuntimeExport.h"
#include "sync/uiItemBase.h"

// Only the 32-bit float form exists: zones are 32-bit floats throughout the system.
template <typename REAL>
class uiTypedItem;

template <>
class DOMEGAUGE_API uiTypedItem<float> : public uiItemBase {
public:
    // No ordinary zone holds this value (float bits 0xC7F12054), so the first update pass reflects
    // every new item.
    static constexpr float kInitialCache = -123456.65625f;

    // Registers the item under the zone; the GUI then owns it unless it is a uiOwnedItem.
    uiTypedItem(GUI* ui, float* zone);

    using uiItemBase::modifyZone;
    // Writes the zone and reflects the zone's other items, unless the zone already holds the value.
    void modifyZone(float value) override;
    double cache() override { return fCache; }

protected:
    GUI* fGUI;
    float* fZone;
    float fCache;
};
