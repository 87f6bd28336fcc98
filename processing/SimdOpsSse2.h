// The register operations of the x86-64 baseline (SSE2), over which the slice kernels are written.
#pragma once

#include <emmintrin.h>

// In an unnamed namespace on purpose: every kernel source file gets its own copy, so code built for
// one instruction set is never merged by the linker into a caller built for another.
namespace {

struct Sse2Ops {
    using F = __m128;
    using I = __m128i;
    static constexpr int kWidth = 4;

    static F load(const float* p) { return _mm_loadu_ps(p); }
    static void store(float* p, F v) { _mm_storeu_ps(p, v); }
    static F zero() { return _mm_setzero_ps(); }
    static F set(float v) { return _mm_set1_ps(v); }
    static F abs(F v) { return _mm_andnot_ps(_mm_set1_ps(-0.0f), v); }
    // Both return the second operand when either one is NaN.
    static F min(F a, F b) { return _mm_min_ps(a, b); }
    static F max(F a, F b) { return _mm_max_ps(a, b); }
    static F add(F a, F b) { return _mm_add_ps(a, b); }
    static F sub(F a, F b) { return _mm_sub_ps(a, b); }
    static F mul(F a, F b) { return _mm_mul_ps(a, b); }
    static F madd(F a, F b, F c) { return _mm_add_ps(_mm_mul_ps(a, b), c); }
    static F greater(F a, F b) { return _mm_cmpgt_ps(a, b); }
    static F greaterEq(F a, F b) { return _mm_cmpge_ps(a, b); }
    static F lessEq(F a, F b) { return _mm_cmple_ps(a, b); }
    static F select(F mask, F a, F b) { return _mm_or_ps(_mm_and_ps(mask, a), _mm_andnot_ps(mask, b)); }
    static F andMask(F mask, F v) { return _mm_and_ps(mask, v); }
    static I asInt(F v) { return _mm_castps_si128(v); }
    static F asFloat(I v) { return _mm_castsi128_ps(v); }
    static F toFloat(I v) { return _mm_cvtepi32_ps(v); }
    static I setInt(int v) { return _mm_set1_epi32(v); }
    static I andInt(I a, I b) { return _mm_and_si128(a, b); }
    static I orInt(I a, I b) { return _mm_or_si128(a, b); }
    static I subInt(I a, I b) { return _mm_sub_epi32(a, b); }
    static I shiftRight23(I v) { return _mm_srli_epi32(v, 23); }

    // levels[0..3] = max(levels[0..3] - fall, db) in double; returns them rounded to float.
    static F carry(F db, double fall, double* levels) {
        const __m128d drop = _mm_set1_pd(fall);
        const __m128d low = _mm_max_pd(_mm_sub_pd(_mm_loadu_pd(levels), drop), _mm_cvtps_pd(db));
        const __m128d high =
            _mm_max_pd(_mm_sub_pd(_mm_loadu_pd(levels + 2), drop), _mm_cvtps_pd(_mm_movehl_ps(db, db)));
        _mm_storeu_pd(levels, low);
        _mm_storeu_pd(levels + 2, high);
        return _mm_movelh_ps(_mm_cvtpd_ps(low), _mm_cvtpd_ps(high));
    }

    // Lane j of a[c] moves to lane c of a[j].
    static void transpose(F a[4]) { _MM_TRANSPOSE4_PS(a[0], a[1], a[2], a[3]); }

    // Lane c of the result is the maximum of all lanes of a[c].
    static F transposeMax(const F a[4]) {
        const F t01 = max(_mm_unpacklo_ps(a[0], a[1]), _mm_unpackhi_ps(a[0], a[1]));
        const F t23 = max(_mm_unpacklo_ps(a[2], a[3]), _mm_unpackhi_ps(a[2], a[3]));
        return max(_mm_movelh_ps(t01, t23), _mm_movehl_ps(t23, t01));
    }
};

} // namespace
