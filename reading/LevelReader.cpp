#include "reading/LevelReader.h"

#include "dome/LevelBands.h"
#include "dome/MeterAddresses.h"

#include <algorithm>
#include <limits>
#include <string>

LevelReader::LevelReader(const DspMorva& morva, const MeterPlacement& placement, std::optional<PeakHold> hold)
    : fIndices(parameterIndices(morva, placement)), fHold(std::move(hold)) {}

DomeScene LevelReader::read(MeterFacade& meter, Clock::time_point now, std::array<float, 64>& levels,
                            std::array<float, 64>& highest) {
    DomeScene scene;
    scene.running = meter.isRunning();
    if (!scene.running) {
        return scene;
    }
    for (std::size_t n = 0; n < fIndices.size(); ++n) {
        const int channel = static_cast<int>(n);
        if (fIndices[n] < 0) {
            levels[n] = highest[n] = std::numeric_limits<float>::quiet_NaN();
        } else {
            levels[n] = meter.getParamValue(fIndices[n]);
            // The level now may still stand above every sample since: a fall from before the span.
            highest[n] = std::max(levels[n], meter.takeHighestDb(channel));
        }
        scene.bands[n] = levelBand(levels[n]);
    }
    if (fHold) {
        // The band each level reached since the last turn, as the marks would have shown it at its
        // loudest sample: the hold keeps a peak that fell between two turns too.
        std::array<int, 64> reached;
        for (std::size_t n = 0; n < fIndices.size(); ++n) {
            reached[n] = levelBand(highest[n]);
        }
        fHold->update(now, reached);
        for (std::size_t n = 0; n < fIndices.size(); ++n) {
            scene.held[n] = fHold->held(n);
        }
    }
    return scene;
}

std::array<int, 64> LevelReader::parameterIndices(const DspMorva& morva, const MeterPlacement& placement) {
    const std::array<std::string, 64> addresses = meterAddresses();
    std::array<int, 64> indices;
    indices.fill(-1);
    for (int i = 0; i < morva.getParamsCount(); ++i) {
        for (std::size_t n = 0; n < addresses.size(); ++n) {
            if (placement[n] && addresses[n] == morva.getParamAddress(i)) {
                indices[n] = i;
            }
        }
    }
    return indices;
}
