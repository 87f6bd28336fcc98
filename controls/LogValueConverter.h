// Interface positions move evenly through the logarithm of the processor value.
#pragma once

#include "controls/LinearValueConverter.h"

class LogValueConverter : public LinearValueConverter {
public:
    LogValueConverter(double umin, double umax, double fmin, double fmax);
    ~LogValueConverter() override = default;

    double ui2morva(double x) override;
    double morva2ui(double x) override;

    // Values at or below zero are taken as the smallest positive normal double, so a processor range
    // that reaches 0 maps its low end there instead of to minus infinity.
    static constexpr double kFloor = 2.2250738585072014e-308;
};
