// Marks an item that its creator owns and deletes, not the GUI it is registered with.
#pragma once

#include "sync/uiItem.h"

// The registry keeps pointing at the item until its GUI is destroyed, so the creator keeps it alive
// at least as long as the GUI.
class uiOwnedItem : public uiItem {
public:
    using uiItem::uiItem;
};
