// Requests to clear over latches, from wherever they come (the web view, OSC, a signal), taken by
// the reading loop that owns the latches. Never blocks, so any thread may ask.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

class LatchClears {
public:
    static constexpr std::size_t kChannels = 64;

    // Asks to clear one channel's latch (0..63; others are no channel and ask nothing).
    void clear(int channel) {
        if (channel >= 0 && channel < static_cast<int>(kChannels)) {
            fChannels.fetch_or(std::uint64_t{1} << channel, std::memory_order_relaxed);
        }
    }
    void clearAll() { fChannels.store(~std::uint64_t{0}, std::memory_order_relaxed); }

    // Reading loop: the channels asked for since the last call, one bit each (bit N: channel N).
    std::uint64_t take() { return fChannels.exchange(0, std::memory_order_relaxed); }

private:
    // Relaxed: the bits are the whole message, nothing else is handed over with them.
    std::atomic<std::uint64_t> fChannels{0};
};
