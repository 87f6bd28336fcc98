/*
 * Passes the points in matching order, so the inverse just swaps the two sides.
 */
#include "controls/AccUpConverter.h"

AccUpConverter::AccUpConverter(double amin, double amid, double amax, double fmin, double fmid, double fmax)
    : SensorCurve(Interpolator3pt(amin, amid, amax, fmin, fmid, fmax),
                  Interpolator3pt(fmin, fmid, fmax, amin, amid, amax)) {}
