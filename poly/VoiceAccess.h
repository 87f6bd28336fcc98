// The hand-over of one voice between the audio thread, which computes it, and the control thread,
// which takes it for a new note (clearing its signal state and restamping it).
#pragma once

#include <atomic>
#include <cstdint>

// One atomic word per voice: free, taken (control thread resetting it), or computed by block b (the
// audio thread inside the voice during the processor's b-th compute call). The audio thread only
// ever tries once and skips a taken voice, so it never waits; the control thread waits out the one
// block of this voice that may be under way, which is as short as computing one voice once.
class VoiceAccess {
public:
    // Audio thread, during block `block`. Acquire: whatever the control thread wrote while the voice
    // was taken (cleared signal state, pitch, note controls) is seen complete before it is computed.
    bool beginCompute(std::uint64_t block) {
        std::uint64_t expected = kFree;
        return fState.compare_exchange_strong(expected, kComputedBase + block, std::memory_order_acquire,
                                              std::memory_order_relaxed);
    }
    // Release: the block's writes to the voice's signal state happen before a later take clears it.
    void endCompute() { fState.store(kFree, std::memory_order_release); }

    // Control thread; `current_block` is the number of the processor's latest block. Waits for the
    // block computing the voice to leave it: spinning briefly, then sleeping, so that a control
    // thread of higher priority on the audio thread's core never starves that block. A voice still
    // marked by an older block than the latest was left by a block that is no longer running (cut
    // short) and is taken at once. False when no block has left the voice for kGiveUpMs: the block
    // it waits for is not running any more and none follows, so the take cannot succeed.
    bool beginTake(const std::atomic<std::uint64_t>& current_block);
    // Release: pairs with beginCompute's acquire.
    void endTake() { fState.store(kFree, std::memory_order_release); }

    // Only while no block can run (the driver is not active): forgets a mark that a block cut short
    // left behind. Release: pairs with the next beginCompute or beginTake.
    void reset() { fState.store(kFree, std::memory_order_release); }

    static constexpr int kGiveUpMs = 1000;

private:
    static constexpr std::uint64_t kFree = 0;
    static constexpr std::uint64_t kTaken = 1;
    static constexpr std::uint64_t kComputedBase = 2; // + the number of the block computing it
    std::atomic<std::uint64_t> fState{kFree};
};
