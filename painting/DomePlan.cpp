/*
 * Composes two window-sized pictures of the built-in speakers: the full plan, and an overlay with
 * only their symbols and numbers. Both take the speaker list and the number places from the same
 * two helpers, so that the overlay lines up with the plan when drawn over it. The plan is painted
 * back to front, from gradient and lines to title, legend and finally the speakers.
 */
#include "painting/DomePlan.h"

#include "dome/DomePlanGeometry.h"
#include "dome/MeterLayout.h"
#include "painting/PlanPainting.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

// The diagonal spokes run through the four corner speakers.
constexpr int kSpokeChannels[] = {31, 32, 23, 24};
constexpr MeterPosition kCentre{kPlanCentreX, kPlanCentreY};

// Line from the centre through (x, y), long enough to leave the window.
void paintSpoke(Canvas& plan, float x, float y) {
    const float dx = x - kPlanCentreX;
    const float dy = y - kPlanCentreY;
    // Scales the offset to two window widths whatever the speaker's distance; the canvas drops
    // what falls outside. The point must differ from the centre, or this divides by zero.
    const float reach = 2.0f * static_cast<float>(kWindowWidth) / std::hypot(dx, dy);
    plan.strokeLine(kPlanCentreX, kPlanCentreY, kPlanCentreX + dx * reach, kPlanCentreY + dy * reach, 1.0f,
                    kPlanSpoke);
}

void paintGeometry(Canvas& plan) {
    for (float ring : kPlanRings) {
        // One ring value is scaled by separate x and y units, so the ring is an ellipse wherever
        // these differ.
        plan.strokeEllipse(kPlanCentreX, kPlanCentreY, ring * kPlanUnitX, ring * kPlanUnitY, 1.0f, kPlanRing);
    }
    for (int channel : kSpokeChannels) {
        const MeterPosition p = kMeterLayout[static_cast<std::size_t>(channel)];
        paintSpoke(plan, p.x, p.y);
    }
    paintPlanAxes(plan, kCentre);
}

// The built-in dome's 64 speakers, numbered by their inputs.
std::vector<PlanSpeaker> builtInSpeakers() {
    std::vector<PlanSpeaker> speakers;
    for (std::size_t n = 0; n < kMeterLayout.size(); ++n) {
        // The table index serves as the printed number, so reordering kMeterLayout would renumber
        // the speakers.
        speakers.push_back({kMeterLayout[n], std::to_string(n)});
    }
    return speakers;
}

std::vector<LabelBox> builtInNumbers(const std::vector<PlanSpeaker>& speakers) {
    // The overlay paints neither box but must still reserve both, or its numbers could settle in
    // other places than the plan's.
    const LabelBox reserved[] = {kPlanTitleBox, kPlanLegendBox};
    return placeSpeakerNumbers(speakers, reserved, kWindowWidth, kWindowHeight);
}

} // namespace

Canvas makeDomePlan() {
    Canvas plan(kWindowWidth, kWindowHeight, kPlanOuter);
    paintPlanGradient(plan, kCentre, kPlanUnitX, kPlanUnitY);
    paintGeometry(plan);
    paintPlanTitle(plan, kPlanTitleBox);
    paintPlanLegend(plan, kPlanLegendBox);
    const std::vector<PlanSpeaker> speakers = builtInSpeakers();
    paintSpeakerSymbols(plan, speakers);
    paintSpeakerNumbers(plan, speakers, builtInNumbers(speakers));
    return plan;
}

Canvas makeSpeakerLabels() {
    const std::vector<PlanSpeaker> speakers = builtInSpeakers();
    // Transparent pixels keep the outline's colour so a smoothed texture shows no light fringe.
    Canvas overlay(kWindowWidth, kWindowHeight, withAlpha(kPlanOutline, 0.0f));
    paintOutlinedSpeakerSymbols(overlay, speakers);
    paintSpeakerNumbers(overlay, speakers, builtInNumbers(speakers), true);
    return overlay;
}
