/*
 * Sorts the source bounds for clamping but computes the line from the points as given.
 */
#include "controls/Interpolator.h"

Interpolator::Range::Range(double a, double b) : fLow(b < a ? b : a), fHigh(a < b ? b : a) {}

double Interpolator::Range::operator()(double x) const {
    if (x < fLow) {
        return fLow;
    }
    if (x > fHigh) {
        return fHigh;
    }
    return x;
}

Interpolator::Interpolator(double x1, double x2, double y1, double y2) : fRange(x1, x2) {
    // Equal source points would divide by zero; the flat line gives 5 for targets 0 and 10.
    if (x1 != x2) {
        fSlope = (y2 - y1) / (x2 - x1);
        fIntercept = y1 - fSlope * x1;
    } else {
        fSlope = 0.0;
        fIntercept = (y1 + y2) / 2.0;
    }
}

void Interpolator::getLowHigh(double& lo, double& hi) const {
    lo = fRange.fLow;
    hi = fRange.fHigh;
}
