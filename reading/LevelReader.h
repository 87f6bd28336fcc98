// Every meter's level as one frame would show it, read once per loop turn.
#pragma once

#include "api/DspMorva.h"
#include "dome/MeterPlacement.h"
#include "reading/DomeScene.h"
#include "reading/MeterFacade.h"
#include "reading/PeakHold.h"

#include <array>
#include <chrono>
#include <optional>

class LevelReader {
public:
    using Clock = std::chrono::steady_clock;

    // Inputs without a speaker in `placement` read NaN, like a meter without a parameter.
    LevelReader(const DspMorva& morva, const MeterPlacement& placement, std::optional<PeakHold> hold);

    // The scene's bands and hold rings; each meter's level in dB into `levels`, and into `highest`
    // the highest it reached since the last turn, the peaks that rose and fell between two turns
    // included (NaN for a meter without a parameter); both are left as they were while no audio
    // runs.
    DomeScene read(MeterFacade& meter, Clock::time_point now, std::array<float, 64>& levels,
                   std::array<float, 64>& highest);

private:
    // Each meter's parameter index, found once: reading by address searches the whole table, 64
    // times a turn. A meter without a parameter or without a speaker (-1) shows no mark.
    static std::array<int, 64> parameterIndices(const DspMorva& morva, const MeterPlacement& placement);

    std::array<int, 64> fIndices;
    std::optional<PeakHold> fHold;
};
