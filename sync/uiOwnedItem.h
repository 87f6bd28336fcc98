// Marks an item that its creator owns and deletes, not the GUI it is registered with.
#pragma once

#include "controls/RuntimeExport.h"
#include "sync/uiItem.h"

// The registry keeps pointing at the item until its GUI is destroyed, so the creator keeps it alive
// at least as long as the GUI.
class DOMEGAUGE_API uiOwnedItem : public uiItem {
public:
    using uiItem::uiItem;
};
