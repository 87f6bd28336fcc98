#include "tools/walk/WalkOrder.h"

#include "app/MeterLayout.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numeric>
#include <tuple>

namespace {

// The plan is the dome seen from above: its top is the plan's centre, and a speaker lower on the
// dome sits further out on the plan's ellipse (300 by 225 pixels per unit, as the background draws
// it). The rings are the zenith and the six ellipses the background draws through the speakers;
// each speaker belongs to the ring nearest to it.
constexpr float kCentreX = 307.0f;
constexpr float kCentreY = 222.0f;
constexpr float kUnitX = 300.0f;
constexpr float kUnitY = 225.0f;
constexpr float kRingRadii[] = {0.0f, 0.18f, 0.42f, 0.57f, 0.80f, 1.04f, 1.32f};

float planRadius(const MeterPosition& p) {
    return std::hypot((p.x - kCentreX) / kUnitX, (p.y - kCentreY) / kUnitY);
}

int ringOf(const MeterPosition& p) {
    const float r = planRadius(p);
    int nearest = 0;
    for (int k = 1; k < static_cast<int>(std::size(kRingRadii)); ++k) {
        if (std::fabs(r - kRingRadii[k]) < std::fabs(r - kRingRadii[nearest])) {
            nearest = k;
        }
    }
    return nearest;
}

// Degrees clockwise on the screen from the plan's top (12 o'clock), in [0, 360).
float azimuth(const MeterPosition& p) {
    const float degrees = std::atan2(p.x - kCentreX, kCentreY - p.y) * 180.0f / 3.14159265f;
    return degrees < 0.0f ? degrees + 360.0f : degrees;
}

} // namespace

std::array<int, 64> walkOrder(WalkOrder order) {
    std::array<int, 64> channels{};
    std::iota(channels.begin(), channels.end(), 0);
    if (order == WalkOrder::ring) {
        auto key = [](int channel) {
            const MeterPosition& p = kMeterLayout[static_cast<std::size_t>(channel)];
            // Speakers in one direction within a ring go inner first.
            return std::make_tuple(ringOf(p), azimuth(p), planRadius(p));
        };
        std::stable_sort(channels.begin(), channels.end(), [&](int a, int b) { return key(a) < key(b); });
    }
    return channels;
}
