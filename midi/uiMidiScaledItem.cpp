#include "midi/uiMidiScaledItem.h"

#include "controls/ZoneAccess.h"

#include <cmath>

uiMidiScaledItem::uiMidiScaledItem(midi* midi_out, GUI* ui, float* zone, float min, float max, bool input)
    : uiMidiTimedItem(midi_out, ui, zone, input), fConverter(0., 127., double(min), double(max)) {}

void uiMidiScaledItem::modifyZone(float value) {
    if (fInput) {
        uiMidiTimedItem::modifyZone(static_cast<float>(fConverter.ui2morva(value)));
    }
}

void uiMidiScaledItem::modifyZone(double date, float value) {
    if (fInput) {
        uiMidiTimedItem::modifyZone(date, static_cast<float>(fConverter.ui2morva(value)));
    }
}

bool uiMidiScaledItem::takeDataByte(int& value) {
    fCache = loadZone(fZone);
    // The converter clamps into [0, 127], infinities included, but lets NaN through, and NaN has no
    // integer to truncate to.
    const double scaled = fConverter.morva2ui(fCache);
    if (std::isnan(scaled)) {
        return false;
    }
    value = static_cast<int>(scaled);
    return true;
}
