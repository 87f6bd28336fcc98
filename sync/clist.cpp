/*
 * Frees a zone's items along with their list.
 */
#include "sync/clist.h"

#include "sync/uiOwnedItem.h"

clist::~clist() {
    deleteClist(this);
}

void deleteClist(clist* items) {
    for (uiItemBase* item : *items) {
        // The cast reads the item, so uiOwnedItems must still be alive.
        if (dynamic_cast<uiOwnedItem*>(item) == nullptr) {
            delete item;
        }
    }
}
