#include "painting/AppIcon.h"

#include "painting/BandStyles.h"

#include <cmath>
#include <numbers>

namespace {

constexpr Colour kPlate = rgb(18, 25, 36);
constexpr Colour kPlateEdge = rgb(70, 90, 120, 0.6f);
constexpr Colour kRing = rgb(130, 160, 200, 0.35f);

// Speakers on two rings, as in a dome: more on the outer ring, fewer higher up.
struct SpeakerRing {
    float radius; // share of the icon's half size
    int count;
    float turn; // rotation in speaker steps, so the rings do not line up
};
constexpr SpeakerRing kRings[] = {{0.72f, 12, 0.0f}, {0.42f, 6, 0.5f}};

} // namespace

Canvas makeAppIcon() {
    const float size = static_cast<float>(kAppIconSize);
    const float centre = size / 2.0f;
    const float half = size / 2.0f;
    Canvas icon(kAppIconSize, kAppIconSize, withAlpha(kPlate, 0.0f));
    icon.fillRoundedRect(2.0f, 2.0f, size - 4.0f, size - 4.0f, 0.18f * size, kPlateEdge);
    icon.fillRoundedRect(4.0f, 4.0f, size - 8.0f, size - 8.0f, 0.16f * size, kPlate);

    int lit = 0;
    for (const SpeakerRing& ring : kRings) {
        const float r = ring.radius * half;
        icon.strokeEllipse(centre, centre, r, r, 1.5f, kRing);
        for (int n = 0; n < ring.count; ++n) {
            const float angle = 2.0f * std::numbers::pi_v<float> * (static_cast<float>(n) + ring.turn) /
                                static_cast<float>(ring.count);
            // Walk the bands around the rings so that every colour of the meter shows.
            const BandStyle& band = kBandStyles[static_cast<std::size_t>(lit++) % kBandStyles.size()];
            const float x = centre + r * std::cos(angle);
            const float y = centre + r * std::sin(angle);
            icon.fillDisc(x, y, 0.085f * half, withAlpha(band.colour, 0.35f));
            icon.fillDisc(x, y, 0.055f * half, band.colour);
        }
    }
    // The top of the dome: the loudest band.
    icon.fillDisc(centre, centre, 0.11f * half, withAlpha(kBandStyles.back().colour, 0.35f));
    icon.fillDisc(centre, centre, 0.07f * half, kBandStyles.back().colour);
    return icon;
}
