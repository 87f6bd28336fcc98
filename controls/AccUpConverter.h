// Sensor curve: the processor value rises from the low to the high processor point as the reading rises.
#pragma once

#include "controls/Interpolator3pt.h"
#include "controls/SensorCurve.h"

class AccUpConverter : public SensorCurve<AccUpConverter, Interpolator3pt> {
public:
    AccUpConverter(double amin, double amid, double amax, double fmin, double fmid, double fmax);
};
