// The highest level band each meter reached within the last hold time, for the hold rings.
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <optional>

class PeakHold {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::size_t kMeters = 64;
    static constexpr int kBands = 7;

    explicit PeakHold(Clock::duration hold) : fHold(hold) {}

    // Records the bands (0..7, 0 for none) the meters are in at `now`.
    void update(Clock::time_point now, const std::array<int, kMeters>& bands);

    // The highest band meter `n` was in at some update within the hold time before the last
    // update, or 0 when it was in none.
    int held(std::size_t n) const { return fHeld[n]; }

private:
    Clock::duration fHold;
    // Per meter and band b (index b - 1): the last update at which the meter was in b or above.
    std::array<std::array<std::optional<Clock::time_point>, kBands>, kMeters> fLastAtLeast{};
    std::array<int, kMeters> fHeld{};
};
