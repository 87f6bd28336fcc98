// The true-peak measurement written plainly in double precision, one channel and one sample at a
// time, from the filter's own phases: what every kernel is held to.
#pragma once

#include "processing/MeterKernels.h"
#include "processing/TruePeakFilter.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <vector>

class TruePeakReference {
public:
    explicit TruePeakReference(int sampleRate) : fFactor(truePeakOversampling(sampleRate)) {
        for (int p = 1; p < fFactor; ++p) {
            fPhases.push_back(truePeakPhase(fFactor, p));
        }
    }

    void push(float sample) {
        const bool finite = std::isfinite(sample);
        const double x = finite ? std::clamp<double>(sample, -kMeterCapMagnitude, kMeterCapMagnitude) : 0.0;
        fWindow.pop_front();
        fWindow.push_back(x);
        // A value between the samples counts once none of the samples it is made from is bad or
        // from before the start.
        fSinceBad = finite ? fSinceBad + 1 : 0;
        fPeak = std::max(fPeak, std::abs(x));
        if (fSinceBad >= kTruePeakTaps) {
            for (const std::vector<double>& weights : fPhases) {
                double y = 0.0;
                for (int k = 0; k < kTruePeakTaps; ++k) {
                    y += weights[k] * fWindow[k];
                }
                fPeak = std::max(fPeak, std::abs(y));
            }
        }
    }

    // The largest magnitude since the last call, as takeHighestDb reads it.
    double takeHighestDb() {
        const double peak = std::min<double>(fPeak, kMeterCapMagnitude);
        fPeak = 0.0;
        return peak <= kMeterFloorMagnitude ? kMeterFloorDb : 20.0 * std::log10(peak);
    }

private:
    int fFactor;
    std::vector<std::vector<double>> fPhases;
    std::deque<double> fWindow = std::deque<double>(kTruePeakTaps, 0.0);
    int fSinceBad = 0;
    double fPeak = 0.0;
};
