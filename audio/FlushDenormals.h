// Denormal flushing for the calling thread, so that decaying signals do not slow a processor down.
#pragma once

#if defined(__x86_64__) || defined(_M_X64) || defined(__SSE__)
#include <xmmintrin.h>
#endif

// Sets flush-to-zero and denormals-are-zero for the calling thread; the register is not restored.
inline void enableFlushDenormals() {
#if defined(__x86_64__) || defined(_M_X64) || defined(__SSE__)
    _mm_setcsr(_mm_getcsr() | 0x8040);
#elif defined(__aarch64__)
    unsigned long fpcr;
    __asm__ __volatile__("mrs %0, fpcr" : "=r"(fpcr));
    __asm__ __volatile__("msr fpcr, %0" : : "r"(fpcr | (1ul << 24)));
#endif
}
