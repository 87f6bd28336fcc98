/*
 * Scans the inputs that have a speaker and keeps the nearest whose reach covers the point, so
 * overlapping marks are settled by distance, not by size.
 */
#include "dome/SpeakerHit.h"

#include "dome/LevelBands.h"

#include <algorithm>
#include <cmath>

namespace {

// About the speaker's symbol with its ring, so that a quiet speaker can be pointed at too.
constexpr float kSmallestReach = 8.0f;

} // namespace

std::optional<std::size_t> speakerAt(float x, float y, const std::array<int, 64>& bands,
                                     const MeterPlacement& placement) {
    std::optional<std::size_t> nearest;
    float nearestDistance = 0.0f;
    for (std::size_t n = 0; n < MeterPlacement::kInputs; ++n) {
        if (!placement[n]) {
            continue;
        }
        const int band = bands[n];
        // Band 5 reaches 35 pixels; band 0, and band 1 with its offset of 2, fall back to 8.
        const float reach =
            std::max(kSmallestReach, band > 0 ? static_cast<float>(kBandPictures[band - 1].offset) : 0.0f);
        const float distance = std::hypot(x - placement[n]->at.x, y - placement[n]->at.y);
        // Strictly less, so at equal distances the lower input stays.
        if (distance <= reach && (!nearest || distance < nearestDistance)) {
            nearest = n;
            nearestDistance = distance;
        }
    }
    return nearest;
}
