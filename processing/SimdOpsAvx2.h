// The register operations of AVX2 with FMA, over which the slice kernels are written; only sources
// built with those flags may include this.
#pragma once

#include <immintrin.h>

// In an unnamed namespace on purpose: every kernel source file gets its own copy, so code built for
// one instruction set is never merged by the linker into a caller built for another.
namespace {

struct Avx2Ops {
    using F = __m256;
    using I = __m256i;
    static constexpr int kWidth = 8;

    static F load(const float* p) { return _mm256_loadu_ps(p); }
    static void store(float* p, F v) { _mm256_storeu_ps(p, v); }
    static F zero() { return _mm256_setzero_ps(); }
    static F set(float v) { return _mm256_set1_ps(v); }
    static F abs(F v) { return _mm256_andnot_ps(_mm256_set1_ps(-0.0f), v); }
    // Both return the second operand when either one is NaN.
    static F min(F a, F b) { return _mm256_min_ps(a, b); }
    static F max(F a, F b) { return _mm256_max_ps(a, b); }
    static F add(F a, F b) { return _mm256_add_ps(a, b); }
    static F sub(F a, F b) { return _mm256_sub_ps(a, b); }
    static F mul(F a, F b) { return _mm256_mul_ps(a, b); }
    static F madd(F a, F b, F c) { return _mm256_fmadd_ps(a, b, c); }
    static F greater(F a, F b) { return _mm256_cmp_ps(a, b, _CMP_GT_OQ); }
    static F greaterEq(F a, F b) { return _mm256_cmp_ps(a, b, _CMP_GE_OQ); }
    static F lessEq(F a, F b) { return _mm256_cmp_ps(a, b, _CMP_LE_OQ); }
    static F select(F mask, F a, F b) { return _mm256_blendv_ps(b, a, mask); }
    static F andMask(F mask, F v) { return _mm256_and_ps(mask, v); }
    static I asInt(F v) { return _mm256_castps_si256(v); }
    static F asFloat(I v) { return _mm256_castsi256_ps(v); }
    static F toFloat(I v) { return _mm256_cvtepi32_ps(v); }
    static I setInt(int v) { return _mm256_set1_epi32(v); }
    static I andInt(I a, I b) { return _mm256_and_si256(a, b); }
    static I orInt(I a, I b) { return _mm256_or_si256(a, b); }
    static I subInt(I a, I b) { return _mm256_sub_epi32(a, b); }
    static I shiftRight23(I v) { return _mm256_srli_epi32(v, 23); }

    // levels[0..7] = max(levels[0..7] - fall, db) in double; returns them rounded to float.
    static F carry(F db, double fall, double* levels) {
        const __m256d drop = _mm256_set1_pd(fall);
        const __m256d low = _mm256_max_pd(_mm256_sub_pd(_mm256_loadu_pd(levels), drop),
                                          _mm256_cvtps_pd(_mm256_castps256_ps128(db)));
        const __m256d high = _mm256_max_pd(_mm256_sub_pd(_mm256_loadu_pd(levels + 4), drop),
                                           _mm256_cvtps_pd(_mm256_extractf128_ps(db, 1)));
        _mm256_storeu_pd(levels, low);
        _mm256_storeu_pd(levels + 4, high);
        return _mm256_set_m128(_mm256_cvtpd_ps(high), _mm256_cvtpd_ps(low));
    }

    // Lane j of a[c] moves to lane c of a[j].
    static void transpose(F a[8]) {
        F t[8], u[8];
        for (int k = 0; k < 8; k += 2) {
            t[k] = _mm256_unpacklo_ps(a[k], a[k + 1]);
            t[k + 1] = _mm256_unpackhi_ps(a[k], a[k + 1]);
        }
        for (int k = 0; k < 8; k += 4) {
            u[k] = _mm256_shuffle_ps(t[k], t[k + 2], _MM_SHUFFLE(1, 0, 1, 0));
            u[k + 1] = _mm256_shuffle_ps(t[k], t[k + 2], _MM_SHUFFLE(3, 2, 3, 2));
            u[k + 2] = _mm256_shuffle_ps(t[k + 1], t[k + 3], _MM_SHUFFLE(1, 0, 1, 0));
            u[k + 3] = _mm256_shuffle_ps(t[k + 1], t[k + 3], _MM_SHUFFLE(3, 2, 3, 2));
        }
        for (int k = 0; k < 4; ++k) {
            a[k] = _mm256_permute2f128_ps(u[k], u[k + 4], 0x20);
            a[k + 4] = _mm256_permute2f128_ps(u[k], u[k + 4], 0x31);
        }
    }

    // Lane c of the result is the maximum of all lanes of a[c].
    static F transposeMax(const F a[8]) {
        const F t01 = max(_mm256_unpacklo_ps(a[0], a[1]), _mm256_unpackhi_ps(a[0], a[1]));
        const F t23 = max(_mm256_unpacklo_ps(a[2], a[3]), _mm256_unpackhi_ps(a[2], a[3]));
        const F t45 = max(_mm256_unpacklo_ps(a[4], a[5]), _mm256_unpackhi_ps(a[4], a[5]));
        const F t67 = max(_mm256_unpacklo_ps(a[6], a[7]), _mm256_unpackhi_ps(a[6], a[7]));
        const F u0 = max(_mm256_shuffle_ps(t01, t23, _MM_SHUFFLE(1, 0, 1, 0)),
                         _mm256_shuffle_ps(t01, t23, _MM_SHUFFLE(3, 2, 3, 2)));
        const F u1 = max(_mm256_shuffle_ps(t45, t67, _MM_SHUFFLE(1, 0, 1, 0)),
                         _mm256_shuffle_ps(t45, t67, _MM_SHUFFLE(3, 2, 3, 2)));
        return max(_mm256_permute2f128_ps(u0, u1, 0x20), _mm256_permute2f128_ps(u0, u1, 0x31));
    }
};

} // namespace
