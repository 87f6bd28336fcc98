/*
 * Maps a path to its slice kernel, once the path has passed the support check.
 */
#include "processing/TruePeakKernels.h"

TruePeakSliceKernel truePeakSliceKernel(MeterPath path) {
    if (!meterPathSupported(path)) {
        return truePeakSlicePortable;
    }
    switch (path) {
#if defined(DOMEGAUGE_X86_KERNELS)
    case MeterPath::Sse2:
        return truePeakSliceSse2;
    case MeterPath::Avx2:
        return truePeakSliceAvx2;
#endif
    // Without DOMEGAUGE_X86_KERNELS, Sse2 and Avx2 would land here too.
    default:
        return truePeakSlicePortable;
    }
}
