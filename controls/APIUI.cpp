/*
 * Turns a stream of UI-building calls into a flat, indexed table of parameters that can be read,
 * written and driven by sensors. Metadata comes first: the zone form of declare parks it in
 * pending fields, and the next widget call, through addParameter, consumes it to choose a
 * converter, bind motion controls and claim colour components. Afterwards a parameter is known by
 * its index, which getParamIndex finds from an address or a label. Parameter values are not stored
 * here: the getters, setters, sensor controls and colour readers all work on the caller's zones,
 * so these must outlive this object.
 */
#include "controls/APIUI.h"

#include "controls/CurveZoneControl.h"
#include "controls/ExpValueConverter.h"
#include "controls/LinearValueConverter.h"
#include "controls/LogValueConverter.h"
#include "controls/ZoneAccess.h"

#include <iostream>
#include <locale>
#include <optional>
#include <sstream>
#include <string_view>

namespace {

// The five fields of an "acc" or "gyr" text: "axis curve amin amid amax".
struct SensorBinding {
    int axis = 0;
    int curve = 0;
    double amin = 0.0;
    double amid = 0.0;
    double amax = 0.0;
};

// Empty when fewer than five numbers can be read or when they do not describe a usable binding;
// text after the fifth number is ignored.
std::optional<SensorBinding> readSensorBinding(const std::string& text) {
    std::istringstream in(text);
    in.imbue(std::locale::classic()); // the decimal point does not follow the process locale
    SensorBinding b;
    in >> b.axis >> b.curve >> b.amin >> b.amid >> b.amax;
    // Tests fail() and not good(), because reading the last number up to the end of the text sets
    // only the end-of-file flag. The middle may equal either end but the range may not be empty:
    // limits "-10 -10 10" pass, "5 5 5" do not. The axis test matters most, as addSensorControl
    // indexes an array with it unchecked.
    const bool valid = !in.fail() && b.axis >= 0 && b.axis < APIUI::kAxisCount && b.curve >= 0 &&
                       b.curve < CurveZoneControl::kCurveCount && b.amin < b.amax && b.amin <= b.amid &&
                       b.amid <= b.amax;
    if (!valid) {
        return std::nullopt;
    }
    return b;
}

// Maps the unit range 0..1 onto min..max. The codes are those that declare stores in
// fPendingScale; any other code gives a linear converter.
std::unique_ptr<ValueConverter> makeConverter(int scale, float min, float max) {
    switch (scale) {
    case 1:
        return std::make_unique<LogValueConverter>(0.0, 1.0, min, max);
    case 2:
        return std::make_unique<ExpValueConverter>(0.0, 1.0, min, max);
    default:
        return std::make_unique<LinearValueConverter>(0.0, 1.0, min, max);
    }
}

} // namespace

// Appends one entry to every per-parameter vector, so that the same index is valid in all of them;
// a new vector needs its push here too. All pending metadata is used up, so none of it reaches the
// following parameter.
void APIUI::addParameter(const char* label, float* zone, float init, float min, float max, float step,
                         ItemType type) {
    std::string address = buildPath(label);
    const int p = fCount;
    // On a duplicate address or label the newest parameter takes over the name; the earlier one
    // keeps its index and can still be reached by it. This must come before the address is moved
    // from below.
    fAddressIndex[address] = p;
    fLabelIndex[label] = p;
    ++fCount;

    fAddresses.push_back(std::move(address));
    fLabels.emplace_back(label);
    fZones.push_back(zone);
    fInits.push_back(init);
    fMins.push_back(min);
    fMaxs.push_back(max);
    fSteps.push_back(step);
    fTypes.push_back(type);

    fConverters.push_back(makeConverter(fPendingScale, min, max));
    fPendingScale = 0;

    // Only a warning: both bindings are still made.
    if (!fPendingAcc.empty() && !fPendingGyr.empty()) {
        std::cerr << "warning : 'acc' and 'gyr' metadata used for the same " << label << " parameter !!\n";
    }
    if (!fPendingAcc.empty()) {
        addSensorControl(fAccControls, fPendingAcc, "incorrect acc metadata : ", zone, init, min, max);
        fPendingAcc.clear();
    }
    if (!fPendingGyr.empty()) {
        addSensorControl(fGyrControls, fPendingGyr, "incorrect gyr metadata : ", zone, init, min, max);
        fPendingGyr.clear();
    }
    if (!fPendingColor.empty()) {
        addColorReaders(zone, min, max);
        fPendingColor.clear();
    }

    fMetadata.push_back(std::move(fPendingMetadata));
    fPendingMetadata.clear(); // a moved-from map is only promised to be valid
}

// A text that cannot be used is reported after the given message and dropped; the parameter itself
// is still added, just without that sensor.
void APIUI::addSensorControl(SensorControls& controls, const std::string& text, const char* message,
                             float* zone, float init, float min, float max) {
    if (const std::optional<SensorBinding> b = readSensorBinding(text)) {
        controls[b->axis].push_back(
            std::make_unique<CurveZoneControl>(zone, b->curve, b->amin, b->amid, b->amax, min, init, max));
    } else {
        std::cerr << message << text << std::endl;
    }
}

// "white" needs all three components free: after "red" has been claimed it is refused whole, and
// after "white" any single colour is refused. A refused claim and an unknown colour name end in
// the same message.
void APIUI::addColorReaders(float* zone, float min, float max) {
    // The first parameter to claim a component keeps it.
    if (fPendingColor == "red" && !fRedReader) {
        fRedReader = std::make_unique<ZoneReader>(zone, min, max);
    } else if (fPendingColor == "green" && !fGreenReader) {
        fGreenReader = std::make_unique<ZoneReader>(zone, min, max);
    } else if (fPendingColor == "blue" && !fBlueReader) {
        fBlueReader = std::make_unique<ZoneReader>(zone, min, max);
    } else if (fPendingColor == "white" && !fRedReader && !fGreenReader && !fBlueReader) {
        fRedReader = std::make_unique<ZoneReader>(zone, min, max);
        fGreenReader = std::make_unique<ZoneReader>(zone, min, max);
        fBlueReader = std::make_unique<ZoneReader>(zone, min, max);
    } else {
        std::cerr << "incorrect screencolor metadata : " << fPendingColor << std::endl;
        return;
    }
    fHasColor = true;
}

void APIUI::openTabBox(const char* label) {
    pushGroup(label);
}

void APIUI::openHorizontalBox(const char* label) {
    pushGroup(label);
}

void APIUI::openVerticalBox(const char* label) {
    pushGroup(label);
}

// A close without a matching open is ignored.
void APIUI::closeBox() {
    if (!fGroupLabels.empty()) {
        fGroupLabels.pop_back();
    }
}

void APIUI::addButton(const char* label, float* zone) {
    addParameter(label, zone, 0, 0, 1, 1, kButton);
}

void APIUI::addCheckButton(const char* label, float* zone) {
    addParameter(label, zone, 0, 0, 1, 1, kCheckButton);
}

void APIUI::addVerticalSlider(const char* label, float* zone, float init, float min, float max, float step) {
    addParameter(label, zone, init, min, max, step, kVSlider);
}

void APIUI::addHorizontalSlider(const char* label, float* zone, float init, float min, float max,
                                float step) {
    addParameter(label, zone, init, min, max, step, kHSlider);
}

void APIUI::addNumEntry(const char* label, float* zone, float init, float min, float max, float step) {
    addParameter(label, zone, init, min, max, step, kNumEntry);
}

// A bargraph starts at its minimum; its step is a thousandth of its range, in float arithmetic.
void APIUI::addHorizontalBargraph(const char* label, float* zone, float min, float max) {
    addParameter(label, zone, min, min, max, (max - min) / 1000.0f, kHBargraph);
}

void APIUI::addVerticalBargraph(const char* label, float* zone, float min, float max) {
    addParameter(label, zone, min, min, max, (max - min) / 1000.0f, kVBargraph);
}

// Soundfiles get no entry in the table and take no index.
void APIUI::addSoundfile(const char* /*label*/, const char* /*url*/, Soundfile** /*zone*/) {}

// The zone is ignored: the metadata belongs to whichever parameter is added next, so it must be
// declared before its widget. Repeating a key replaces its earlier value, and a scale other than
// "log" or "exp" returns to linear. Key and value must not be null.
void APIUI::declare(float* /*zone*/, const char* key, const char* value) {
    fPendingMetadata[key] = value;
    const std::string_view k = key;
    const std::string_view v = value;
    if (k == "scale") {
        fPendingScale = v == "log" ? 1 : v == "exp" ? 2 : 0;
    } else if (k == "acc") {
        fPendingAcc = v;
    } else if (k == "gyr") {
        fPendingGyr = v;
    } else if (k == "screencolor") {
        fPendingColor = v;
    }
}

void APIUI::declare(const char* /*key*/, const char* /*value*/) {}

// An address wins over a label with the same text. The -1 for an unknown name can be handed on to
// the getters, which answer it with an empty string or 0.
int APIUI::getParamIndex(const char* text) const {
    if (text == nullptr) {
        return -1;
    }
    if (const auto it = fAddressIndex.find(text); it != fAddressIndex.end()) {
        return it->second;
    }
    if (const auto it = fLabelIndex.find(text); it != fLabelIndex.end()) {
        return it->second;
    }
    return -1;
}

// The pointer refers to the stored string; adding another parameter may move it, so copy the text
// if it is kept while the interface is still being built.
const char* APIUI::getParamAddress(int p) const {
    return isParam(p) ? fAddresses[p].c_str() : "";
}

const char* APIUI::getMetadata(int p, const char* key) const {
    if (!isParam(p) || key == nullptr) {
        return "";
    }
    const auto it = fMetadata[p].find(key);
    return it != fMetadata[p].end() ? it->second.c_str() : "";
}

float APIUI::getParamMin(int p) const {
    return isParam(p) ? fMins[p] : 0.0f;
}

float APIUI::getParamMax(int p) const {
    return isParam(p) ? fMaxs[p] : 0.0f;
}

float APIUI::getParamInit(int p) const {
    return isParam(p) ? fInits[p] : 0.0f;
}

float APIUI::getParamValue(int p) const {
    return isParam(p) ? loadZone(fZones[p]) : 0.0f;
}

// The value is passed on as given, without clamping it to the parameter's range.
void APIUI::setParamValue(int p, float v) {
    if (isParam(p)) {
        storeZone(fZones[p], v);
    }
}

void APIUI::propagateAcc(int axis, double v) {
    if (axis < 0 || axis >= kAxisCount) {
        return;
    }
    for (const auto& control : fAccControls[axis]) {
        control->update(v);
    }
}

void APIUI::propagateGyr(int axis, double v) {
    if (axis < 0 || axis >= kAxisCount) {
        return;
    }
    for (const auto& control : fGyrControls[axis]) {
        control->update(v);
    }
}

void APIUI::setAccConverter(int p, int axis, int curve, double amin, double amid, double amax) {
    setConverter(fAccControls, p, axis, curve, amin, amid, amax);
}

void APIUI::setGyrConverter(int p, int axis, int curve, double amin, double amid, double amax) {
    setConverter(fGyrControls, p, axis, curve, amin, amid, amax);
}

// Matches by zone address and returns a position within that axis's list, not a parameter index.
// Both p and axis must already have been checked.
int APIUI::getZoneIndex(const SensorControls& controls, int p, int axis) const {
    const std::vector<std::unique_ptr<ZoneControl>>& list = controls[axis];
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i]->getZone() == fZones[p]) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void APIUI::setConverter(SensorControls& controls, int p, int axis, int curve, double amin, double amid,
                         double amax) {
    // A request with any value out of range is refused whole, before anything is switched off.
    if (!isParam(p) || axis < -1 || axis >= kAxisCount || curve < 0 ||
        curve >= CurveZoneControl::kCurveCount) {
        return;
    }
    // A parameter follows one axis at a time per sensor kind. Moving it from axis 0 to axis 2
    // switches off its control on 0 but leaves it in the list, so that a later move back finds and
    // reuses it instead of adding a second.
    for (int a = 0; a < kAxisCount; ++a) {
        if (const int i = getZoneIndex(controls, p, a); i >= 0) {
            controls[a][i]->setActive(false);
        }
    }
    // Axis -1 unbinds the parameter: its controls stay switched off.
    if (axis == -1) {
        return;
    }
    if (const int i = getZoneIndex(controls, p, axis); i >= 0) {
        ZoneControl& control = *controls[axis][i];
        control.setMappingValues(curve, amin, amid, amax, fMins[p], fInits[p], fMaxs[p]);
        control.setActive(true);
    } else {
        controls[axis].push_back(std::make_unique<CurveZoneControl>(fZones[p], curve, amin, amid, amax,
                                                                    fMins[p], fInits[p], fMaxs[p]));
    }
}

// Packs the components as 0xRRGGBB: readings of 255, 128 and 0 give 0xFF8000. An unclaimed
// component counts as 0, and -1 means that no parameter claimed a colour, which keeps that case
// apart from black.
int APIUI::getScreenColor() const {
    if (!fHasColor) {
        return -1;
    }
    const int r = fRedReader ? fRedReader->getValue() : 0;
    const int g = fGreenReader ? fGreenReader->getValue() : 0;
    const int b = fBlueReader ? fBlueReader->getValue() : 0;
    return (r << 16) | (g << 8) | b;
}
