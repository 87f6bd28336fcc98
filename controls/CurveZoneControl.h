// A control zone bound to the four sensor curves, one of which drives it.
#pragma once

#include "controls/UpdatableValueConverter.h"
#include "controls/ZoneControl.h"

#include <memory>
#include <vector>

class CurveZoneControl : public ZoneControl {
public:
    // Curve numbers index fCurveConverters: 0 up, 1 down, 2 up-down, 3 down-up. Every curve starts
    // from the same points and switched on. A curve number outside 0..3 selects the up curve.
    CurveZoneControl(float* zone, int curve, double amin, double amid, double amax, double min, double init,
                     double max);
    ~CurveZoneControl() override = default;

    // Stores the selected curve's value when that curve is on; the audio thread may read the zone.
    void update(double v) override;

    // Reshapes only the given curve and selects it; a curve number outside 0..3 changes nothing.
    void setMappingValues(int curve, double amin, double amid, double amax, double min, double init,
                          double max) override;
    void getMappingValues(double& amin, double& amid, double& amax) override;

    // Switches all four curves; getActive stays the base's answer (false) whatever the flags are.
    void setActive(bool on) override;

    int getCurve() override { return fCurve; }

    static constexpr int kCurveCount = 4;

private:
    static bool isCurve(int curve) { return curve >= 0 && curve < kCurveCount; }

    std::vector<std::unique_ptr<UpdatableValueConverter>> fCurveConverters;
    int fCurve = 0;
};
