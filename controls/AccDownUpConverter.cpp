/*
 * Both outer readings give fmax, so no exact inverse exists; one straight line from amin to amax
 * stands in.
 */
#include "controls/AccDownUpConverter.h"

AccDownUpConverter::AccDownUpConverter(double amin, double amid, double amax, double fmin, double /*fmid*/,
                                       double fmax)
    : SensorCurve(Interpolator3pt(amin, amid, amax, fmax, fmin, fmax), Interpolator(fmin, fmax, amin, amax)) {
}
