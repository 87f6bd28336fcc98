// The zone registry: the base of every interactive control description, keeping the items that
// drive or watch the same zone in step.
#pragma once

#include "controls/GenericUI.h"
#include "controls/RuntimeExport.h"
#include "sync/clist.h"
#include "sync/ringbuffer.h"

#include <list>
#include <map>
#include <memory>
#include <mutex>

class uiItemBase;

// Every UI operation does nothing here (GenericUI); subclasses create items in the ones they override.
// Threads: every call below, and the construction and destruction of every GUI, happen on control
// threads (those that call the public API, deliver MIDI, or build and tear down engines). Two
// engines may live on two such threads side by side, and the update pass of one visits the other's
// GUIs, so the class-level list and map and every GUI's items are guarded by one registry lock
// (registryLock), which the audio thread never takes. The audio thread only reads and writes
// zones, and every zone access here goes through loadZone/storeZone.
class DOMEGAUGE_API GUI : public GenericUI {
public:
    // Every live GUI, oldest first; changed only by GUI construction and destruction.
    static std::list<GUI*> fGuiList;
    // The dated-value ring of each zone that has timed items; its entries are added and removed only
    // by the timed items, which own the rings. Rings still listed at exit are not freed.
    static std::map<float*, ringbuffer_t*> gTimedZoneMap;

    // Recursive: a reflected item may reach the registry again (a callback, a note operation). Held
    // by whoever walks a processor with a GUI or destroys what its items point at, so that a pass on
    // another thread never sees an item half made or a zone already freed.
    static std::recursive_mutex& registryLock();
    using RegistryGuard = std::lock_guard<std::recursive_mutex>;

    GUI();
    // Deletes the items of every zone (ascending zone order), except uiOwnedItem ones, then leaves
    // the live list.
    ~GUI() override;

    GUI(const GUI&) = delete;
    GUI& operator=(const GUI&) = delete;

    virtual void show() {}
    virtual bool run() { return false; }
    virtual void stop() { fStopped = true; }

    // Called by every item's constructor: the item joins the zone's list, after the ones already there.
    void registerZone(float* zone, uiItemBase* item);

    // Reflects the zone's current value to those of its items whose cache differs. A zone that no
    // item registered is left alone, and no entry is made for it.
    void updateZone(float* zone);
    // The same for every registered zone, in ascending order of zone address.
    void updateAllZones();
    // updateAllZones on every live GUI, oldest first.
    static void updateAllGuis();

protected:
    // Keyed by the zone's address; the map owns every list, ordered by address value.
    std::map<float*, std::unique_ptr<clist>> fZoneMap;
    bool fStopped = false;

private:
    static void reflect(float* zone, const clist& items);
};
