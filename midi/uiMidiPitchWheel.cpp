#include "midi/uiMidiPitchWheel.h"

#include "controls/ZoneAccess.h"
#include "midi/midi.h"

#include <cmath>

namespace {

constexpr double kWheelMax = 16383.0;
constexpr double kLn2 = 0.6931471805599453;

} // namespace

float uiMidiPitchWheel::wheel2bend(float wheel) {
    return static_cast<float>(std::pow(2.0, ((double(wheel) / kWheelMax) * 4.0 - 2.0) / 12.0));
}

int uiMidiPitchWheel::bend2wheel(float bend) {
    // The logarithm and the semitones in single precision, the rest in double: this is the rounding
    // that makes a ratio of 1 come out as 8191.
    const float semitones = std::log(bend) * 12.0f;
    const double wheel = (double(semitones) / kLn2 + 2.0) / 4.0 * kWheelMax;
    // The wheel has no position beyond its ends, and converting an out-of-range double to int is
    // undefined: a ratio of 0 gives minus infinity, a negative one NaN.
    if (!(wheel > 0.0)) {
        return 0;
    }
    return wheel < kWheelMax ? static_cast<int>(wheel) : static_cast<int>(kWheelMax);
}

void uiMidiPitchWheel::modifyZone(float value) {
    if (fInput) {
        uiMidiTimedItem::modifyZone(wheel2bend(value));
    }
}

void uiMidiPitchWheel::modifyZone(double date, float value) {
    if (fInput) {
        uiMidiTimedItem::modifyZone(date, wheel2bend(value));
    }
}

void uiMidiPitchWheel::reflectZone() {
    fCache = loadZone(fZone);
    if (!std::isnan(fCache)) {
        fMidiOut->pitchWheel(0, bend2wheel(fCache));
    }
}
