// The base of every concrete item of the zone registry.
#pragma once

#include "sync/uiTypedItem.h"

class uiItem : public uiTypedItem<float> {
public:
    uiItem(GUI* ui, float* zone) : uiTypedItem<float>(ui, zone) {}
};
