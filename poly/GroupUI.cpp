/*
 * Collects the zones of controls that share an address while interface descriptions are walked.
 * Opening a box pushes its label and closing it pops it, and each control goes to insertMap under
 * the path built from its label. There the zone starts a new item or joins the one already at that
 * address, so walks have to yield the same paths to be linked.
 */
#include "poly/GroupUI.h"

#include "controls/MapUI.h"

GroupUI::GroupUI(float* panic_zone, uiCallback callback, void* data) {
    // Made whole before another thread's pass can reflect it.
    const RegistryGuard guard(registryLock());
    fPanicItem = new uiCallbackItem(this, panic_zone, callback, data);
}

GroupUI::~GroupUI() = default;

void GroupUI::openTabBox(const char* label) {
    fGroupLabels.emplace_back(label);
}

void GroupUI::openHorizontalBox(const char* label) {
    fGroupLabels.emplace_back(label);
}

void GroupUI::openVerticalBox(const char* label) {
    fGroupLabels.emplace_back(label);
}

void GroupUI::closeBox() {
    // A close without a matching open is ignored.
    if (!fGroupLabels.empty()) {
        fGroupLabels.pop_back();
    }
}

void GroupUI::addButton(const char* label, float* zone) {
    insertMap(buildPath(label), zone);
}

void GroupUI::addCheckButton(const char* label, float* zone) {
    insertMap(buildPath(label), zone);
}

// The range and step are dropped: a mirrored value is copied between zones, not limited here.
void GroupUI::addVerticalSlider(const char* label, float* zone, float, float, float, float) {
    insertMap(buildPath(label), zone);
}

void GroupUI::addHorizontalSlider(const char* label, float* zone, float, float, float, float) {
    insertMap(buildPath(label), zone);
}

void GroupUI::addNumEntry(const char* label, float* zone, float, float, float, float) {
    insertMap(buildPath(label), zone);
}

void GroupUI::addHorizontalBargraph(const char* label, float* zone, float, float) {
    insertMap(buildPath(label), zone);
}

void GroupUI::addVerticalBargraph(const char* label, float* zone, float, float) {
    insertMap(buildPath(label), zone);
}

void GroupUI::insertMap(const std::string& address, float* zone) {
    // The end of the path decides: a control at "/x/gate" is left out, one at "/x/gate2" is
    // mirrored.
    if (MapUI::endsWith(address, "/gate") || MapUI::endsWith(address, "/freq") ||
        MapUI::endsWith(address, "/gain")) {
        return;
    }
    if (const auto item = fGroupItems.find(address); item != fGroupItems.end()) {
        item->second->addZone(zone);
    } else {
        fGroupItems[address] = new uiGroupItem(this, zone);
    }
}
