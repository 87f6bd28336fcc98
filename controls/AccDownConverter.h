// Sensor curve: the processor value falls from the high to the low processor point as the reading rises.
#pragma once

#include "controls/Interpolator3pt.h"
#include "controls/SensorCurve.h"

class AccDownConverter : public SensorCurve<AccDownConverter, Interpolator3pt> {
public:
    AccDownConverter(double amin, double amid, double amax, double fmin, double fmid, double fmax);
};
