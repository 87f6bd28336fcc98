#include "dome/MeterPlacement.h"

#include "dome/LayoutPlanProjection.h"

#include <utility>

MeterPlacement::MeterPlacement() {
    for (std::size_t n = 0; n < kInputs; ++n) {
        fMeters[n] = Meter{kMeterLayout[n], static_cast<int>(n)};
    }
}

MeterPlacement::MeterPlacement(SpeakerLayout layout) : fLayout(std::move(layout)) {
    // The projection the plan is painted with, so that every mark sits on its speaker's symbol.
    const DomeProjection projection = layoutPlanProjection(*fLayout);
    for (const Speaker& s : fLayout->speakers) {
        if (!s.imaginary) {
            const PlanPoint p = projection.project(s);
            fMeters[static_cast<std::size_t>(s.channel - 1)] = Meter{{p.x, p.y}, s.channel};
        }
    }
}
