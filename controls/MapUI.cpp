/*
 * Turns a replay into two lookup tables: open and close calls maintain the group stack, and each
 * value control goes through addZone, which files its zone under both keys. Later reads and writes
 * resolve their text through findZone, then load or store that zone. Ranges, initial values and
 * steps are dropped, so nothing here limits a written value.
 */
#include "controls/MapUI.h"

#include "controls/ZoneAccess.h"

#include <iterator>

void MapUI::openTabBox(const char* label) {
    fGroupLabels.emplace_back(label);
}

void MapUI::openHorizontalBox(const char* label) {
    fGroupLabels.emplace_back(label);
}

void MapUI::openVerticalBox(const char* label) {
    fGroupLabels.emplace_back(label);
}

void MapUI::closeBox() {
    // An unmatched close is ignored, because pop_back on an empty vector is undefined.
    if (!fGroupLabels.empty()) {
        fGroupLabels.pop_back();
    }
}

void MapUI::addButton(const char* label, float* zone) {
    addZone(label, zone);
}

void MapUI::addCheckButton(const char* label, float* zone) {
    addZone(label, zone);
}

void MapUI::addVerticalSlider(const char* label, float* zone, float, float, float, float) {
    addZone(label, zone);
}

void MapUI::addHorizontalSlider(const char* label, float* zone, float, float, float, float) {
    addZone(label, zone);
}

void MapUI::addNumEntry(const char* label, float* zone, float, float, float, float) {
    addZone(label, zone);
}

void MapUI::addHorizontalBargraph(const char* label, float* zone, float, float) {
    addZone(label, zone);
}

void MapUI::addVerticalBargraph(const char* label, float* zone, float, float) {
    addZone(label, zone);
}

// A soundfile has no float zone, so it gets no entry and doesn't count as a parameter.
void MapUI::addSoundfile(const char*, const char*, Soundfile**) {}

void MapUI::declare(float*, const char*, const char*) {}

void MapUI::setParamValue(const std::string& text, float value) {
    if (float* zone = findZone(text)) {
        storeZone(zone, value);
    }
}

float MapUI::getParamValue(const std::string& text) const {
    const float* zone = findZone(text);
    return zone != nullptr ? loadZone(zone) : 0.0f;
}

// Indexes follow the sorted addresses, not the replay order, so adding a control can shift the
// numbers of others.
std::string MapUI::getParamAddress(int index) const {
    if (fAddressZones.empty() || index >= getParamsCount()) {
        return {};
    }
    auto entry = fAddressZones.begin();
    if (index > 0) {
        std::advance(entry, index);
    }
    return entry->first;
}

bool MapUI::endsWith(const std::string& text, const std::string& suffix) {
    // The size check must come first: with a longer suffix the unsigned subtraction would wrap and
    // compare would throw.
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

void MapUI::addZone(const char* label, float* zone) {
    // A later control under the same address or label takes the key over.
    fAddressZones[buildPath(label)] = zone;
    // Two controls labelled "gain" in different groups keep separate addresses, but the bare label
    // reaches only the later one.
    fLabelZones[label] = zone;
}

float* MapUI::findZone(const std::string& text) const {
    if (const auto byAddress = fAddressZones.find(text); byAddress != fAddressZones.end()) {
        return byAddress->second;
    }
    const auto byLabel = fLabelZones.find(text);
    return byLabel != fLabelZones.end() ? byLabel->second : nullptr;
}
