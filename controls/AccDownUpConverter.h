// Sensor curve: the processor value falls to the low processor point at the middle reading and rises
// back; the middle processor point is taken and ignored.
#pragma once

#include "controls/Interpolator.h"
#include "controls/SensorCurve.h"

class AccDownUpConverter : public SensorCurve<AccDownUpConverter, Interpolator> {
public:
    AccDownUpConverter(double amin, double amid, double amax, double fmin, double fmid, double fmax);
};
