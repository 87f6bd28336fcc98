#include "controls/AccUpConverter.h"

AccUpConverter::AccUpConverter(double amin, double amid, double amax, double fmin, double fmid, double fmax)
    : fSensor2DSP(amin, amid, amax, fmin, fmid, fmax), fDSP2Sensor(fmin, fmid, fmax, amin, amid, amax) {}

void AccUpConverter::setMappingValues(double amin, double amid, double amax, double min, double init,
                                      double max) {
    // One place knows the curve's shape: the constructor.
    const AccUpConverter reshaped(amin, amid, amax, min, init, max);
    fSensor2DSP = reshaped.fSensor2DSP;
    fDSP2Sensor = reshaped.fDSP2Sensor;
}

void AccUpConverter::getMappingValues(double& amin, double& amid, double& amax) {
    fSensor2DSP.getMappingValues(amin, amid, amax);
}
