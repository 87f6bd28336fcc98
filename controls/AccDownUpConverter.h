// Sensor curve: the processor value falls to the low processor point at the middle reading and rises
// back; the middle processor point is taken and ignored.
#pragma once

#include "controls/Interpolator.h"
#include "controls/Interpolator3pt.h"
#include "controls/UpdatableValueConverter.h"

class AccDownUpConverter : public UpdatableValueConverter {
public:
    AccDownUpConverter(double amin, double amid, double amax, double fmin, double fmid, double fmax);
    ~AccDownUpConverter() override = default;

    double ui2morva(double x) override { return fSensor2DSP(x); }
    double morva2ui(double x) override { return fDSP2Sensor(x); }

    void setMappingValues(double amin, double amid, double amax, double min, double init,
                          double max) override;
    void getMappingValues(double& amin, double& amid, double& amax) override;

private:
    Interpolator3pt fSensor2DSP;
    Interpolator fDSP2Sensor;
};
