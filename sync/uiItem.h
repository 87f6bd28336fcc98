// The base of every concrete item of the zone registry.
#pragma once

#include "controls/RuntimeExport.h"
#include "sync/uiTypedItem.h"

class DOMEGAUGE_API uiItem : public uiTypedItem<float> {
public:
    uiItem(GUI* ui, float* zone) : uiTypedItem<float>(ui, zone) {}
};
