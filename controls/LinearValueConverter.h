// Maps the interface range [umin, umax] linearly onto the processor range [fmin, fmax] and back.
#pragma once

#include "controls/Interpolator.h"
#include "controls/ValueConverter.h"

class LinearValueConverter : public ValueConverter {
public:
    LinearValueConverter(double umin, double umax, double fmin, double fmax)
        : fUI2DSP(umin, umax, fmin, fmax), fDSP2UI(fmin, fmax, umin, umax) {}
    ~LinearValueConverter() override = default;

    double ui2morva(double x) override { return fUI2DSP(x); }
    double morva2ui(double x) override { return fDSP2UI(x); }

private:
    Interpolator fUI2DSP;
    Interpolator fDSP2UI;
};
