// Two burst buffers handed between the main thread, which fills them, and the audio thread.
#pragma once

#include <atomic>
#include <vector>

// The main thread fills the spare buffer and publishes it; from its next block on, the audio
// thread plays that one. The main thread may refill the other buffer only after the audio thread
// has said it moved on, so neither thread ever touches a buffer the other is using.
class BurstSlots {
public:
    // Main thread: true when the spare buffer is free to be written.
    bool canWrite() const;
    // Main thread, while canWrite(): the buffer the next publish() hands over.
    std::vector<float>& spare();
    void publish();

    // Audio thread, once at the start of each block: the buffer to play in it (maybe empty).
    const std::vector<float>& current();

private:
    std::vector<float> fSlots[2];
    // Release on publish so the filled buffer is visible with the index; acquire where it is read.
    std::atomic<int> fPublished{0};
    // Release by the audio thread so that its reads of the old buffer are done before the main
    // thread (acquire) writes it again.
    std::atomic<int> fPlaying{0};
};
