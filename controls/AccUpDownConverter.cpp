/*
 * The peak gives most values two readings, so the inverse is one straight line across the sensor
 * range.
 */
#include "controls/AccUpDownConverter.h"

AccUpDownConverter::AccUpDownConverter(double amin, double amid, double amax, double fmin, double /*fmid*/,
                                       double fmax)
    : SensorCurve(Interpolator3pt(amin, amid, amax, fmin, fmax, fmin), Interpolator(fmin, fmax, amin, amax)) {
}
