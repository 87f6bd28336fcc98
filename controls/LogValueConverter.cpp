/*
 * Runs the linear mapping on logarithms, so equal interface steps multiply the value by equal
 * factors; for 1..100 the middle position gives 10.
 */
#include "controls/LogValueConverter.h"

#include <algorithm>
#include <cmath>

LogValueConverter::LogValueConverter(double umin, double umax, double fmin, double fmax)
    : LinearValueConverter(umin, umax, std::log(std::max(kFloor, fmin)), std::log(std::max(kFloor, fmax))) {}

double LogValueConverter::ui2morva(double x) {
    return std::exp(LinearValueConverter::ui2morva(x));
}

double LogValueConverter::morva2ui(double x) {
    return LinearValueConverter::morva2ui(std::log(std::max(x, kFloor)));
}
