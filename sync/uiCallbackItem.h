// An item that hands every new value of its zone to a plain function.
#pragma once

#include "controls/RuntimeExport.h"
#include "sync/uiItem.h"

using uiCallback = void (*)(float value, void* data);

class DOMEGAUGE_API uiCallbackItem : public uiItem {
public:
    uiCallbackItem(GUI* ui, float* zone, uiCallback callback, void* data);

    // Takes the zone's value and calls the callback with it and the data pointer.
    void reflectZone() override;

protected:
    uiCallback fCallback;
    void* fData;
};

// Creates a uiCallbackItem registered with `ui`; the GUI owns and deletes it.
DOMEGAUGE_API void createUiCallbackItem(GUI* ui, float* zone, uiCallback callback, void* data);
