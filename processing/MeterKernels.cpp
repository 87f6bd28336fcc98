/*
 * Settles while the program loads which level-meter kernel suits this processor, and hands out
 * kernels and names by path. The processor test sets kRunsAvx2, on which both the best path and
 * meterPathSupported rest; meterSliceKernel asks the latter before it chooses.
 */
#include "processing/MeterKernels.h"

namespace {

bool processorRunsAvx2() {
#if defined(DOMEGAUGE_X86_KERNELS)
    // This may run before the runtime's own constructor has read the processor's features.
    __builtin_cpu_init();
    // Both are required because AVX2 support does not by itself imply FMA.
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
#else
    return false;
#endif
}

// Decided while the program loads, so that the audio thread only reads constants.
const bool kRunsAvx2 = processorRunsAvx2();
#if defined(DOMEGAUGE_X86_KERNELS)
// Must stay below kRunsAvx2: constants in one source file are initialised in order of definition.
const MeterPath kBestPath = kRunsAvx2 ? MeterPath::Avx2 : MeterPath::Sse2;
#else
const MeterPath kBestPath = MeterPath::Portable;
#endif

} // namespace

bool meterPathSupported(MeterPath path) {
    switch (path) {
    case MeterPath::Portable:
        return true;
#if defined(DOMEGAUGE_X86_KERNELS)
    case MeterPath::Sse2:
        return true;
    case MeterPath::Avx2:
        return kRunsAvx2;
#else
    case MeterPath::Sse2:
    case MeterPath::Avx2:
        return false;
#endif
    }
    return false;
}

MeterPath bestMeterPath() {
    return kBestPath;
}

MeterSliceKernel meterSliceKernel(MeterPath path) {
    // Running an unsupported kernel would stop on an illegal instruction.
    if (!meterPathSupported(path)) {
        return meterSlicePortable;
    }
    switch (path) {
#if defined(DOMEGAUGE_X86_KERNELS)
    case MeterPath::Sse2:
        return meterSliceSse2;
    case MeterPath::Avx2:
        return meterSliceAvx2;
#endif
    default:
        return meterSlicePortable;
    }
}

const char* meterPathName(MeterPath path) {
    switch (path) {
    case MeterPath::Portable:
        return "portable";
    case MeterPath::Sse2:
        return "sse2";
    case MeterPath::Avx2:
        return "avx2";
    }
    // Reached only by a value outside the enumeration.
    return "unknown";
}
