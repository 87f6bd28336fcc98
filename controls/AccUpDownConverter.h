// Sensor curve: the processor value rises to the high processor point at the middle reading and falls
// back; the middle processor point is taken and ignored.
#pragma once

#include "controls/Interpolator.h"
#include "controls/SensorCurve.h"

class AccUpDownConverter : public SensorCurve<AccUpDownConverter, Interpolator> {
public:
    AccUpDownConverter(double amin, double amid, double amax, double fmin, double fmid, double fmax);
};
