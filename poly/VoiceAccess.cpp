#include "poly/VoiceAccess.h"

#include <algorithm>
#include <chrono>
#include <thread>

bool VoiceAccess::beginTake(const std::atomic<std::uint64_t>& current_block) {
    using Clock = std::chrono::steady_clock;
    constexpr int kSpins = 64;
    const auto deadline = Clock::now() + std::chrono::milliseconds(kGiveUpMs);
    auto pause = std::chrono::microseconds(20);
    for (int attempt = 0;; ++attempt) {
        std::uint64_t seen = kFree;
        if (fState.compare_exchange_weak(seen, kTaken, std::memory_order_acquire,
                                         std::memory_order_relaxed)) {
            return true;
        }
        // Acquire on the block number: a later block has begun, so the marking one has ended (blocks
        // run one after the other); its mark is stale. The exchange fails if the mark changed since.
        if (seen >= kComputedBase && seen - kComputedBase < current_block.load(std::memory_order_acquire) &&
            fState.compare_exchange_strong(seen, kTaken, std::memory_order_acquire,
                                           std::memory_order_relaxed)) {
            return true;
        }
        if (attempt < kSpins) {
            continue;
        }
        if (Clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::microseconds(1000));
    }
}
