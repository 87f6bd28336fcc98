#include "controls/AccDownConverter.h"

AccDownConverter::AccDownConverter(double amin, double amid, double amax, double fmin, double fmid,
                                   double fmax)
    : fSensor2DSP(amin, amid, amax, fmax, fmid, fmin), fDSP2Sensor(fmin, fmid, fmax, amax, amid, amin) {}

void AccDownConverter::setMappingValues(double amin, double amid, double amax, double min, double init,
                                        double max) {
    // One place knows the curve's shape: the constructor.
    const AccDownConverter reshaped(amin, amid, amax, min, init, max);
    fSensor2DSP = reshaped.fSensor2DSP;
    fDSP2Sensor = reshaped.fDSP2Sensor;
}

void AccDownConverter::getMappingValues(double& amin, double& amid, double& amax) {
    fSensor2DSP.getMappingValues(amin, amid, amax);
}
