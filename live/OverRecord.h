// The session's overs, speaker by speaker, as the remote views show them: kept since the program
// started, so a reset of the latches leaves it as it was except for the latches.
#pragma once

#include "live/LocalTime.h"

#include <array>
#include <cstddef>

struct SpeakerOvers {
    int count = 0;        // separate excursions to or over the threshold
    float highest = 0.0f; // the highest level of them, in dB; meaningful when count > 0
    WallTime first{};     // when the first began
    WallTime last{};      // when the last began
    bool latched = false; // its over ring is on now

    bool operator==(const SpeakerOvers&) const = default;
};

using OverRecord = std::array<SpeakerOvers, 64>;
