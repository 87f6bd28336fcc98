#include "layout/DomeProjection.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Elevations closer than this share a ring: decoders' exports carry measured, slightly uneven angles.
constexpr double kSameRingDegrees = 1.0;
// Nearer the zenith than this a ring is too small to tell from the zenith's speaker.
constexpr double kZenithDegrees = 0.5;

} // namespace

DomeProjection::DomeProjection(const SpeakerLayout& layout, int width, int height, float margin)
    : fCentreX(static_cast<float>(width / 2)), fCentreY(static_cast<float>(height / 2)) {
    double farthest = 90.0;
    for (const Speaker& s : layout.speakers) {
        farthest = s.imaginary ? farthest : std::max(farthest, 90.0 - s.elevation);
    }
    const float room = std::min(fCentreX, fCentreY) - margin;
    fPixelsPerDegree = std::max(room, 1.0f) / static_cast<float>(farthest);
}

float DomeProjection::radiusOf(double elevation) const {
    return static_cast<float>(90.0 - elevation) * fPixelsPerDegree;
}

PlanPoint DomeProjection::project(const Speaker& speaker) const {
    const double azimuth = speaker.azimuth * std::numbers::pi / 180.0;
    const double r = radiusOf(speaker.elevation);
    // Seen from above with the front up, counter-clockwise is to the left: x falls as azimuth grows.
    return {static_cast<float>(std::round(fCentreX - r * std::sin(azimuth))),
            static_cast<float>(std::round(fCentreY - r * std::cos(azimuth)))};
}

std::vector<double> ringElevations(const SpeakerLayout& layout) {
    std::vector<double> elevations{0.0};
    for (const Speaker& s : layout.speakers) {
        if (!s.imaginary && s.elevation < 90.0 - kZenithDegrees) {
            elevations.push_back(s.elevation);
        }
    }
    std::sort(elevations.begin(), elevations.end(), std::greater<>());
    std::vector<double> rings;
    for (double e : elevations) {
        if (rings.empty() || rings.back() - e >= kSameRingDegrees) {
            rings.push_back(e);
        }
    }
    // Ear level may have been merged into a neighbour; it is drawn at exactly 0 all the same.
    if (std::none_of(rings.begin(), rings.end(), [](double e) { return e == 0.0; })) {
        auto nearest = std::min_element(rings.begin(), rings.end(),
                                        [](double a, double b) { return std::abs(a) < std::abs(b); });
        *nearest = 0.0;
    }
    return rings;
}
