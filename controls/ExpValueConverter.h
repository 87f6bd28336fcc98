// Interface positions move evenly through the exponential of the processor value.
#pragma once

#include "controls/LinearValueConverter.h"

class ExpValueConverter : public LinearValueConverter {
public:
    ExpValueConverter(double umin, double umax, double fmin, double fmax);
    ~ExpValueConverter() override = default;

    double ui2morva(double x) override;
    double morva2ui(double x) override;
};
