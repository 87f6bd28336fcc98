/*
 * Holds four prebuilt sensor curves for one zone and sends each reading through the selected one.
 * Selecting a curve only changes an index, so the zone keeps its value until the next update.
 * Switching acts on all four curves together, so the on/off state survives a change of selection.
 */
#include "controls/CurveZoneControl.h"

#include "controls/AccDownConverter.h"
#include "controls/AccDownUpConverter.h"
#include "controls/AccUpConverter.h"
#include "controls/AccUpDownConverter.h"
#include "controls/ZoneAccess.h"

CurveZoneControl::CurveZoneControl(float* zone, int curve, double amin, double amid, double amax, double min,
                                   double init, double max)
    : ZoneControl(zone) {
    fCurveConverters.reserve(kCurveCount);
    // The push order fixes the curve numbers, so reordering these lines would change what each
    // number selects.
    fCurveConverters.push_back(std::make_unique<AccUpConverter>(amin, amid, amax, min, init, max));
    fCurveConverters.push_back(std::make_unique<AccDownConverter>(amin, amid, amax, min, init, max));
    fCurveConverters.push_back(std::make_unique<AccUpDownConverter>(amin, amid, amax, min, init, max));
    fCurveConverters.push_back(std::make_unique<AccDownUpConverter>(amin, amid, amax, min, init, max));
    if (isCurve(curve)) {
        fCurve = curve;
    }
}

void CurveZoneControl::update(double v) {
    UpdatableValueConverter& converter = *fCurveConverters[fCurve];
    // While the selected curve is off, readings are dropped and the zone keeps its last value.
    if (converter.getActive()) {
        storeZone(fZone, static_cast<float>(converter.ui2morva(v)));
    }
}

void CurveZoneControl::setMappingValues(int curve, double amin, double amid, double amax, double min,
                                        double init, double max) {
    if (!isCurve(curve)) {
        return;
    }
    fCurveConverters[curve]->setMappingValues(amin, amid, amax, min, init, max);
    fCurve = curve;
}

void CurveZoneControl::getMappingValues(double& amin, double& amid, double& amax) {
    fCurveConverters[fCurve]->getMappingValues(amin, amid, amax);
}

void CurveZoneControl::setActive(bool on) {
    for (const auto& converter : fCurveConverters) {
        converter->setActive(on);
    }
}
