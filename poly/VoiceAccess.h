// The hand-over of one voice between the audio thread, which computes it, and the control thread,
// which takes it for a new note (clearing its signal state and restamping it).
#pragma once

#include <atomic>

// One atomic word per voice, three states: free, computed (audio thread inside the voice), taken
// (control thread resetting it). The audio thread only ever tries once and skips a taken voice, so
// it never waits; the control thread waits out the one block of this voice that may be under way,
// which is as short as computing one voice once.
class VoiceAccess {
public:
    // Audio thread. Acquire: whatever the control thread wrote while the voice was taken (cleared
    // signal state, pitch, note controls) is seen complete before the voice is computed.
    bool beginCompute() {
        int expected = kFree;
        return fState.compare_exchange_strong(expected, kComputed, std::memory_order_acquire,
                                              std::memory_order_relaxed);
    }
    // Release: the block's writes to the voice's signal state happen before a later take clears it.
    void endCompute() { fState.store(kFree, std::memory_order_release); }

    // Control thread. Acquire: pairs with endCompute's release, so that clearing the voice never
    // overlaps the audio thread's last writes to it.
    void beginTake();
    // Release: pairs with beginCompute's acquire.
    void endTake() { fState.store(kFree, std::memory_order_release); }

private:
    static constexpr int kFree = 0;
    static constexpr int kComputed = 1;
    static constexpr int kTaken = 2;
    std::atomic<int> fState{kFree};
};
