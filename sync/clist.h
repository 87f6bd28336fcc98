// The items registered under one zone, in registration order.
#pragma once

#include <list>

class uiItemBase;

// Owns its items, except those of the uiOwnedItem kind, which their creator deletes.
class clist : public std::list<uiItemBase*> {
public:
    clist() = default;
    virtual ~clist();

    clist(const clist&) = delete;
    clist& operator=(const clist&) = delete;
};

// Deletes every item of the list that is not a uiOwnedItem; the list itself is left as it is.
void deleteClist(clist* items);
