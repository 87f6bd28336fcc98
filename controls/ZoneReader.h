// Reads a control zone and scales it from [lo, hi] to an integer 0..255 (a screen colour component).
#pragma once

#include "controls/Interpolator.h"

class ZoneReader {
public:
    // The zone may be null; it is not owned.
    ZoneReader(float* zone, double lo, double hi) : fZone(zone), fInterpolator(lo, hi, 0.0, 255.0) {}
    virtual ~ZoneReader() = default;

    // 127 without a zone; 0 when the value cannot be scaled (a NaN zone or a range with an infinite
    // bound), so the result always fits one colour byte.
    int getValue() const;

private:
    float* fZone;
    Interpolator fInterpolator;
};
