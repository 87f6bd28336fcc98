/*
 * Turns the meters' current values into a frame's scene and a matching snapshot. The constructor
 * looks up the parameter indices once; read then uses them to fetch levels, choose bands, feed the
 * optional hold and copy the result into the snapshot. Without running audio, read returns an
 * empty scene early, and the snapshot keeps its earlier levels and bands.
 */
#include "app/LevelReader.h"

#include "app/LevelBands.h"
#include "app/MeterAddresses.h"

#include <limits>
#include <string>

LevelReader::LevelReader(const DspMorva& morva, std::optional<PeakHold> hold)
    : fIndices(parameterIndices(morva)), fHold(std::move(hold)) {
    fSnapshot.levels.fill(std::numeric_limits<float>::quiet_NaN());
    fSnapshot.highest.fill(std::numeric_limits<float>::quiet_NaN());
}

DomeScene LevelReader::read(const DspMorva& morva, Clock::time_point now) {
    DomeScene scene;
    scene.running = morva.isRunning();
    fSnapshot.running = scene.running;
    if (!scene.running) {
        return scene;
    }
    if (!fRunningSince) {
        fRunningSince = now;
    }
    // The meter starts at full scale and falls to its floor in under a second: the highest
    // levels count from then on, or every meter would claim 0 dB.
    const bool settled = now - *fRunningSince >= kSettling;
    for (std::size_t n = 0; n < fIndices.size(); ++n) {
        // NaN marks a meter without a parameter, so its level cannot be mistaken for a real one.
        const float level =
            fIndices[n] < 0 ? std::numeric_limits<float>::quiet_NaN() : morva.getParamValue(fIndices[n]);
        scene.bands[n] = fIndices[n] < 0 ? 0 : levelBand(level);
        fSnapshot.levels[n] = level;
        // NaN (none yet) gives way to the first number.
        if (settled && !(fSnapshot.highest[n] >= level)) {
            fSnapshot.highest[n] = level;
        }
    }
    if (fHold) {
        // The hold must take in this turn's bands before held is asked for its result.
        fHold->update(now, scene.bands);
        for (std::size_t n = 0; n < fIndices.size(); ++n) {
            scene.held[n] = fHold->held(n);
        }
    }
    fSnapshot.bands = scene.bands;
    fSnapshot.held = scene.held;
    return scene;
}

std::array<int, 64> LevelReader::parameterIndices(const DspMorva& morva) {
    const std::array<std::string, 64> addresses = meterAddresses();
    std::array<int, 64> indices;
    indices.fill(-1);
    for (int i = 0; i < morva.getParamsCount(); ++i) {
        for (std::size_t n = 0; n < addresses.size(); ++n) {
            if (addresses[n] == morva.getParamAddress(i)) {
                indices[n] = i;
            }
        }
    }
    return indices;
}
