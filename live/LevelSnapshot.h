// What the meter shows at one moment, as its remote views (web page, OSC) take it.
#pragma once

#include "live/OverRecord.h"

#include <array>
#include <cstddef>
#include <cstdint>

struct LevelSnapshot {
    static constexpr std::size_t kMeters = 64;

    bool running = false;                 // audio runs; when not, the levels mean nothing
    std::array<float, kMeters> levels{};  // each meter's level now, in dB
    std::array<float, kMeters> highest{}; // each meter's highest level since the last reset, in dB
    std::array<int, kMeters> bands{};     // the band its mark is drawn in, 0 for no mark
    std::array<int, kMeters> held{};      // the band of its hold ring, 0 for none
    std::array<int, kMeters> overs{};     // its over latch's count, 0 while not latched
    std::array<float, kMeters> latest{};  // its last reading: the highest since the reading before
    bool truePeak = false;                // highest and latest (and the overs) are true peaks, in dBTP
    OverRecord record{};                  // the session's overs
    std::uint64_t recordChanges = 0;      // how often the record changed: a viewer's cue to fetch it

    bool operator==(const LevelSnapshot&) const = default;
};
