#include "tools/walk/WalkOrder.h"

#include "dome/DomePlanGeometry.h"
#include "dome/MeterLayout.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <numeric>
#include <tuple>

namespace {

// The rings are the zenith and the plan's rings, the ones the background draws through the
// speakers; each speaker belongs to the ring nearest to it.
constexpr std::array<float, kPlanRings.size() + 1> kRingRadii = [] {
    std::array<float, kPlanRings.size() + 1> radii{};
    std::copy(kPlanRings.begin(), kPlanRings.end(), radii.begin() + 1);
    return radii;
}();

float planRadius(const MeterPosition& p) {
    return std::hypot((p.x - kPlanCentreX) / kPlanUnitX, (p.y - kPlanCentreY) / kPlanUnitY);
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
    const float degrees = std::atan2(p.x - kPlanCentreX, kPlanCentreY - p.y) * 180.0f / 3.14159265f;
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
