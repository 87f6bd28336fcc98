/*
 * Runs the linear mapping on exponentials and takes the logarithm on the way out; for 0..1 the
 * middle position gives about 0.62.
 */
#include "controls/ExpValueConverter.h"

#include <cmath>

ExpValueConverter::ExpValueConverter(double umin, double umax, double fmin, double fmax)
    : LinearValueConverter(umin, umax, std::exp(fmin), std::exp(fmax)) {}

double ExpValueConverter::ui2morva(double x) {
    return std::log(LinearValueConverter::ui2morva(x));
}

double ExpValueConverter::morva2ui(double x) {
    return LinearValueConverter::morva2ui(std::exp(x));
}
