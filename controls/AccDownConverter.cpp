/*
 * Builds the falling curve by handing the processor points over in reverse, so amin maps to fmax.
 */
#include "controls/AccDownConverter.h"

AccDownConverter::AccDownConverter(double amin, double amid, double amax, double fmin, double fmid,
                                   double fmax)
    : SensorCurve(Interpolator3pt(amin, amid, amax, fmax, fmid, fmin),
                  Interpolator3pt(fmin, fmid, fmax, amax, amid, amin)) {}
