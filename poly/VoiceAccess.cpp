#include "poly/VoiceAccess.h"

#include <thread>

void VoiceAccess::beginTake() {
    int expected = kFree;
    while (!fState.compare_exchange_weak(expected, kTaken, std::memory_order_acquire,
                                         std::memory_order_relaxed)) {
        // Only the audio thread can hold the voice, for one voice's block at most.
        expected = kFree;
        std::this_thread::yield();
    }
}
