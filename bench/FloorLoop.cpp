/*
 * Zeroes every output sample while gathering input bits with OR, which needs no float arithmetic.
 * floorLoop picks one kernel per call; the kernel takes each channel in steps of four registers,
 * then of one, and leaves the remainder to tailBits. Nothing is kept between calls, and a count of
 * zero touches no sample.
 */
#include "FloorLoop.h"

#include "processing/MeterKernels.h"

#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

// Handles samples from index from up to frames, returning 0 if there are none. Each input is read
// before its output is written, so both may be the same buffer.
unsigned tailBits(const float* in, float* out, int from, int frames) {
    unsigned seen = 0;
    for (int i = from; i < frames; ++i) {
        unsigned bits;
        // Copying the bytes gives the float's bit pattern without breaking aliasing rules.
        std::memcpy(&bits, &in[i], sizeof bits);
        seen |= bits;
        out[i] = 0.0f;
    }
    return seen;
}

#if defined(__x86_64__)
// The attribute enables AVX2 for this function alone, so it must be called only where the
// processor has it.
__attribute__((target("avx2"))) unsigned floorAvx2(float* const* inputs, float* const* outputs, int channels,
                                                   int frames) {
    __m256 seen = _mm256_setzero_ps();
    unsigned tail = 0;
    for (int n = 0; n < channels; ++n) {
        const float* in = inputs[n];
        float* out = outputs[n];
        int i = 0;
        // With 110 frames, this loop covers 0 to 95, the next 96 to 103, and tailBits the last
        // six.
        for (; i + 32 <= frames; i += 32) {
            const __m256 x0 = _mm256_loadu_ps(in + i), x1 = _mm256_loadu_ps(in + i + 8);
            const __m256 x2 = _mm256_loadu_ps(in + i + 16), x3 = _mm256_loadu_ps(in + i + 24);
            _mm256_storeu_ps(out + i, _mm256_setzero_ps());
            _mm256_storeu_ps(out + i + 8, _mm256_setzero_ps());
            _mm256_storeu_ps(out + i + 16, _mm256_setzero_ps());
            _mm256_storeu_ps(out + i + 24, _mm256_setzero_ps());
            // Joining the four registers first leaves one OR per step that waits on the previous
            // step.
            seen = _mm256_or_ps(seen, _mm256_or_ps(_mm256_or_ps(x0, x1), _mm256_or_ps(x2, x3)));
        }
        for (; i + 8 <= frames; i += 8) {
            seen = _mm256_or_ps(seen, _mm256_loadu_ps(in + i));
            _mm256_storeu_ps(out + i, _mm256_setzero_ps());
        }
        tail |= tailBits(in, out, i, frames);
    }
    // Folds the upper four lanes onto the lower four, then returns the lowest.
    const __m128 half = _mm_or_ps(_mm256_castps256_ps128(seen), _mm256_extractf128_ps(seen, 1));
    return tail | static_cast<unsigned>(_mm_cvtsi128_si32(_mm_castps_si128(half)));
}

unsigned floorSse2(float* const* inputs, float* const* outputs, int channels, int frames) {
    __m128 seen = _mm_setzero_ps();
    unsigned tail = 0;
    for (int n = 0; n < channels; ++n) {
        const float* in = inputs[n];
        float* out = outputs[n];
        int i = 0;
        // With 110 frames, this loop ends at 96, the next at 108, leaving two for tailBits.
        for (; i + 16 <= frames; i += 16) {
            const __m128 x0 = _mm_loadu_ps(in + i), x1 = _mm_loadu_ps(in + i + 4);
            const __m128 x2 = _mm_loadu_ps(in + i + 8), x3 = _mm_loadu_ps(in + i + 12);
            _mm_storeu_ps(out + i, _mm_setzero_ps());
            _mm_storeu_ps(out + i + 4, _mm_setzero_ps());
            _mm_storeu_ps(out + i + 8, _mm_setzero_ps());
            _mm_storeu_ps(out + i + 12, _mm_setzero_ps());
            seen = _mm_or_ps(seen, _mm_or_ps(_mm_or_ps(x0, x1), _mm_or_ps(x2, x3)));
        }
        for (; i + 4 <= frames; i += 4) {
            seen = _mm_or_ps(seen, _mm_loadu_ps(in + i));
            _mm_storeu_ps(out + i, _mm_setzero_ps());
        }
        tail |= tailBits(in, out, i, frames);
    }
    return tail | static_cast<unsigned>(_mm_cvtsi128_si32(_mm_castps_si128(seen)));
}
#endif

} // namespace

unsigned floorLoop(float* const* inputs, float* const* outputs, int channels, int frames) {
#if defined(__x86_64__)
    if (bestMeterPath() == MeterPath::Avx2) {
        return floorAvx2(inputs, outputs, channels, frames);
    }
    // SSE2 belongs to every x86-64 processor, so this needs no check.
    return floorSse2(inputs, outputs, channels, frames);
#else
    unsigned seen = 0;
    for (int n = 0; n < channels; ++n) {
        seen |= tailBits(inputs[n], outputs[n], 0, frames);
    }
    return seen;
#endif
}
