// Test items that count their reflections and log their destruction, and a GUI that shows its map.
#pragma once

#include "controls/ZoneAccess.h"
#include "sync/GUI.h"
#include "sync/uiItem.h"
#include "sync/uiOwnedItem.h"

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class TestGUI : public GUI {
public:
    std::size_t zoneCount() const { return fZoneMap.size(); }
};

// Base is uiItem (owned by the GUI) or uiOwnedItem (owned by the test).
template <class Base>
class Counting : public Base {
public:
    Counting(GUI* ui, float* zone, std::string name = {}, std::vector<std::string>* destroyed = nullptr)
        : Base(ui, zone), fName(std::move(name)), fDestroyed(destroyed) {}
    ~Counting() override {
        if (fDestroyed != nullptr) {
            fDestroyed->push_back(fName);
        }
    }

    void reflectZone() override {
        ++reflects;
        this->fCache = loadZone(this->fZone);
        if (onReflect) {
            onReflect();
        }
    }

    int reflects = 0;
    std::function<void()> onReflect; // runs after the cache has taken the zone's value

private:
    std::string fName;
    std::vector<std::string>* fDestroyed;
};

using CountingItem = Counting<uiItem>;
using CountingOwnedItem = Counting<uiOwnedItem>;
