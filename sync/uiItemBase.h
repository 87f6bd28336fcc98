// The interface of an item attached to one control zone and kept in step by a GUI's zone registry.
#pragma once

#include "controls/RuntimeExport.h"

class GUI;

class DOMEGAUGE_API uiItemBase {
public:
    // The registry's items carry their GUI and zone in uiTypedItem; the interface itself keeps nothing.
    uiItemBase(GUI* /*ui*/, float* /*zone*/) {}
    virtual ~uiItemBase() = default;

    uiItemBase(const uiItemBase&) = delete;
    uiItemBase& operator=(const uiItemBase&) = delete;

    // A new value for the zone, coming from this item (an incoming MIDI message, a panel).
    virtual void modifyZone(float value) = 0;
    // A new value with a date: only timed items queue these, every other item drops them.
    virtual void modifyZone(double /*date*/, float /*value*/) {}
    // The value the item last took from the zone or wrote to it.
    virtual double cache() = 0;
    // The zone changed from elsewhere: the item takes its new value.
    virtual void reflectZone() = 0;
};
