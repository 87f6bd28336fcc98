// Clamps a value into a source range and maps it linearly onto a target range.
#pragma once

class Interpolator {
public:
    // The sorted bounds of a source range.
    struct Range {
        double fLow;
        double fHigh;

        Range(double a, double b);

        // x clamped into [fLow, fHigh]; a value that compares with neither bound (NaN) passes through.
        double operator()(double x) const;
    };

    // The line through (x1, y1) and (x2, y2), in the order given, so a reversed source range maps
    // reversed; a source range of one point maps everything to the middle of the target range.
    Interpolator(double x1, double x2, double y1, double y2);

    // Never leaves the target range, because the input is clamped first.
    double operator()(double x) const { return fSlope * fRange(x) + fIntercept; }

    void getLowHigh(double& lo, double& hi) const;

private:
    Range fRange;
    double fSlope;
    double fIntercept;
};
