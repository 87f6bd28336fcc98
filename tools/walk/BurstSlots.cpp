/*
 * Swaps two buffers between threads without a lock: one index says which slot was published last,
 * the other which slot the audio thread took last. Writing is allowed while they agree.
 */
#include "tools/walk/BurstSlots.h"

bool BurstSlots::canWrite() const {
    return fPlaying.load(std::memory_order_acquire) == fPublished.load(std::memory_order_relaxed);
}

std::vector<float>& BurstSlots::spare() {
    return fSlots[1 - fPublished.load(std::memory_order_relaxed)];
}

void BurstSlots::publish() {
    fPublished.store(1 - fPublished.load(std::memory_order_relaxed), std::memory_order_release);
}

const std::vector<float>& BurstSlots::current() {
    const int slot = fPublished.load(std::memory_order_acquire);
    fPlaying.store(slot, std::memory_order_release);
    return fSlots[slot];
}
