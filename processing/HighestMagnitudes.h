// Each channel's largest magnitude since a reader last took it: raised by the audio thread once a
// block, swapped for 0 by the one reader, with no lock.
#pragma once

#include <atomic>

// Raises highest[n] to loudest[n] for each of the channels. Relaxed: each is a self-contained
// value, and one atomic's modification order alone puts every raise wholly before a take (in its
// result) or after it. A compare-and-swap that retries only when the reader took in between.
inline void raiseHighestMagnitudes(std::atomic<float>* highest, const float* loudest, int channels) {
    // Audio thread: no allocation, no lock, no system call.
    for (int n = 0; n < channels; ++n) {
        float seen = highest[n].load(std::memory_order_relaxed);
        while (loudest[n] > seen &&
               !highest[n].compare_exchange_weak(seen, loudest[n], std::memory_order_relaxed)) {
        }
    }
}

// Takes the channel's highest magnitude, leaving 0, as a level in dB within the meter's -70..+10.
float takeHighestMagnitudeDb(std::atomic<float>& highest);
