// What the benchmarks of the meters' kernels share: the median of their paired rounds, and a start
// that names the kernel path chosen at run time in the report's context.
#pragma once

#include "processing/MeterKernels.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

inline double median(std::vector<double> values) {
    auto middle = values.begin() + values.size() / 2;
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// Reads Google Benchmark's flags; false (having said why) when some argument is not one of them.
inline bool startKernelBenchmarks(int& argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return false;
    }
    benchmark::AddCustomContext("meter_path", meterPathName(bestMeterPath()));
    return true;
}
