// Sensor curve: the processor value rises to the high processor point at the middle reading and falls
// back; the middle processor point is taken and ignored.
#pragma once

#include "controls/Interpolator.h"
#include "controls/Interpolator3pt.h"
#include "controls/UpdatableValueConverter.h"

class AccUpDownConverter : public UpdatableValueConverter {
public:
    AccUpDownConverter(double amin, double amid, double amax, double fmin, double fmid, double fmax);
    ~AccUpDownConverter() override = default;

    double ui2morva(double x) override { return fSensor2DSP(x); }
    double morva2ui(double x) override { return fDSP2Sensor(x); }

    void setMappingValues(double amin, double amid, double amax, double min, double init,
                          double max) override;
    void getMappingValues(double& amin, double& amid, double& amax) override;

private:
    Interpolator3pt fSensor2DSP;
    Interpolator fDSP2Sensor;
};
