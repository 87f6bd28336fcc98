// Every meter's level as one frame would show it, read once per loop turn: the window's scene,
// and the snapshot the remote views are sent.
#pragma once

#include "api/DspMorva.h"
#include "app/DomeScene.h"
#include "app/PeakHold.h"
#include "live/LevelSnapshot.h"

#include <array>
#include <chrono>
#include <optional>

class LevelReader {
public:
    using Clock = std::chrono::steady_clock;

    LevelReader(const DspMorva& morva, std::optional<PeakHold> hold);

    DomeScene read(const DspMorva& morva, Clock::time_point now);

    // What the last read found, levels and highest levels included.
    const LevelSnapshot& snapshot() const { return fSnapshot; }

private:
    // Each meter's parameter index, found once: reading by address searches the whole table, 64
    // times a turn. A meter without a parameter (-1) shows no mark.
    static std::array<int, 64> parameterIndices(const DspMorva& morva);

    static constexpr std::chrono::seconds kSettling{1};

    std::array<int, 64> fIndices;
    std::optional<Clock::time_point> fRunningSince;
    std::optional<PeakHold> fHold;
    LevelSnapshot fSnapshot;
};
