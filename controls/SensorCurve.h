// What every sensor curve shares: a three-point mapping from reading to processor value, its inverse,
// and reshaping. A curve class (CRTP) only supplies the constructor that picks its points.
#pragma once

#include "controls/Interpolator3pt.h"
#include "controls/UpdatableValueConverter.h"

// InverseMapping is Interpolator3pt or Interpolator, whichever the curve's inverse needs.
template <class Curve, class InverseMapping>
class SensorCurve : public UpdatableValueConverter {
public:
    ~SensorCurve() override = default;

    double ui2morva(double x) override { return fSensor2DSP(x); }
    double morva2ui(double x) override { return fDSP2Sensor(x); }

    void setMappingValues(double amin, double amid, double amax, double min, double init,
                          double max) override {
        // One place knows the curve's shape: the curve's constructor. Only the mappings are copied,
        // so the on/off flag stays as it was.
        const Curve reshaped(amin, amid, amax, min, init, max);
        fSensor2DSP = reshaped.fSensor2DSP;
        fDSP2Sensor = reshaped.fDSP2Sensor;
    }

    void getMappingValues(double& amin, double& amid, double& amax) override {
        fSensor2DSP.getMappingValues(amin, amid, amax);
    }

protected:
    SensorCurve(const Interpolator3pt& sensor2DSP, const InverseMapping& dsp2Sensor)
        : fSensor2DSP(sensor2DSP), fDSP2Sensor(dsp2Sensor) {}

private:
    Interpolator3pt fSensor2DSP;
    InverseMapping fDSP2Sensor;
};
