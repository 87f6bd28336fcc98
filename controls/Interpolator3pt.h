// Two linear segments joined at a middle point: x1 maps to y1, x2 to y2 and x3 to y3.
#pragma once

#include "controls/Interpolator.h"

class Interpolator3pt {
public:
    Interpolator3pt(double x1, double x2, double x3, double y1, double y2, double y3);

    // The middle point itself belongs to the second segment.
    double operator()(double x) const { return x < fMiddle ? fSegment1(x) : fSegment2(x); }

    // x2 is reported as the second segment's low bound.
    void getMappingValues(double& x1, double& x2, double& x3) const;

private:
    Interpolator fSegment1;
    Interpolator fSegment2;
    double fMiddle;
};
