#include "controls/AccDownUpConverter.h"

AccDownUpConverter::AccDownUpConverter(double amin, double amid, double amax, double fmin, double /*fmid*/,
                                       double fmax)
    : fSensor2DSP(amin, amid, amax, fmax, fmin, fmax), fDSP2Sensor(fmin, fmax, amin, amax) {}

void AccDownUpConverter::setMappingValues(double amin, double amid, double amax, double min, double init,
                                          double max) {
    // One place knows the curve's shape: the constructor.
    const AccDownUpConverter reshaped(amin, amid, amax, min, init, max);
    fSensor2DSP = reshaped.fSensor2DSP;
    fDSP2Sensor = reshaped.fDSP2Sensor;
}

void AccDownUpConverter::getMappingValues(double& amin, double& amid, double& amax) {
    fSensor2DSP.getMappingValues(amin, amid, amax);
}
