// Every channel's level over the last minute: the highest of each tenth of a second, in fixed
// memory, written by the reading loop and read by the web view for its plots.
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <mutex>

class LevelHistory {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::size_t kChannels = 64;
    static constexpr std::chrono::milliseconds kStep{100};
    static constexpr std::size_t kSteps = 600; // a minute

    using Levels = std::array<float, kSteps>;

    LevelHistory();

    // Reading loop: each turn's highest levels since the last turn (NaN: not read), at `now`.
    void record(Clock::time_point now, const std::array<float, kChannels>& highestDb);

    // Any thread: one channel's steps that ended, oldest first; NaN where nothing was read (before
    // the start, or while the meter did not run).
    Levels channel(std::size_t n) const;

private:
    void endStep(); // with fLock held

    std::array<float, kChannels> fCurrent; // the step in progress, the reading loop's alone
    bool fStarted = false;
    Clock::time_point fStepEnds;

    mutable std::mutex fLock; // held for one step's write or one channel's copy
    std::array<std::array<float, kChannels>, kSteps> fSteps;
    std::size_t fNext = 0; // the oldest step, overwritten next
};
