/*
 * Keeps a ring of finished steps for every channel, each holding the highest level met during it.
 * The reading loop gathers maxima in fCurrent, which it alone touches, and when a step's time is
 * up moves them into fSteps under fLock. Readers copy one channel out under the same lock, so they
 * see finished steps only.
 */
#include "live/LevelHistory.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr float kNotRead = std::numeric_limits<float>::quiet_NaN();

} // namespace

LevelHistory::LevelHistory() {
    fCurrent.fill(kNotRead);
    for (auto& step : fSteps) {
        step.fill(kNotRead);
    }
}

void LevelHistory::record(Clock::time_point now, const std::array<float, kChannels>& highestDb) {
    if (!fStarted) {
        fStarted = true;
        fStepEnds = now + kStep;
    }
    if (now >= fStepEnds) {
        // Steps that passed without a turn (a stalled loop) were read by no one: at most a minute of them.
        const auto passed = static_cast<std::size_t>((now - fStepEnds) / kStep) + 1;
        const std::lock_guard lock(fLock);
        for (std::size_t i = 0; i < std::min(passed, kSteps); ++i) {
            endStep();
        }
        fStepEnds += kStep * static_cast<long>(passed);
    }
    for (std::size_t n = 0; n < kChannels; ++n) {
        // A NaN must not reach std::max: held as its first argument it would stay there, as every
        // comparison with it is false.
        if (!std::isnan(highestDb[n])) {
            fCurrent[n] = std::isnan(fCurrent[n]) ? highestDb[n] : std::max(fCurrent[n], highestDb[n]);
        }
    }
}

void LevelHistory::endStep() {
    fSteps[fNext] = fCurrent;
    fNext = (fNext + 1) % kSteps;
    fCurrent.fill(kNotRead);
}

LevelHistory::Levels LevelHistory::channel(std::size_t n) const {
    Levels levels;
    const std::lock_guard lock(fLock);
    // fNext is the slot written longest ago, so starting there gives oldest first.
    for (std::size_t i = 0; i < kSteps; ++i) {
        levels[i] = fSteps[(fNext + i) % kSteps][n];
    }
    return levels;
}
