// Sensor curve: the processor value rises from the low to the high processor point as the reading rises.
#pragma once

#include "controls/Interpolator3pt.h"
#include "controls/UpdatableValueConverter.h"

class AccUpConverter : public UpdatableValueConverter {
public:
    AccUpConverter(double amin, double amid, double amax, double fmin, double fmid, double fmax);
    ~AccUpConverter() override = default;

    double ui2morva(double x) override { return fSensor2DSP(x); }
    double morva2ui(double x) override { return fDSP2Sensor(x); }

    void setMappingValues(double amin, double amid, double amax, double min, double init,
                          double max) override;
    void getMappingValues(double& amin, double& amid, double& amax) override;

private:
    Interpolator3pt fSensor2DSP;
    Interpolator3pt fDSP2Sensor;
};
