/*
 * Both segments take the middle point (x2, y2), which joins them when neighbouring source points
 * differ.
 */
#include "controls/Interpolator3pt.h"

Interpolator3pt::Interpolator3pt(double x1, double x2, double x3, double y1, double y2, double y3)
    : fSegment1(x1, x2, y1, y2), fSegment2(x2, x3, y2, y3), fMiddle(x2) {}

void Interpolator3pt::getMappingValues(double& x1, double& x2, double& x3) const {
    fSegment1.getLowHigh(x1, x2);
    fSegment2.getLowHigh(x2, x3);
}
