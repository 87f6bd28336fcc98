#include "painting/LayoutPlan.h"

#include "dome/MeterLayout.h"
#include "painting/Fonts.h"

#include <cmath>
#include <limits>
#include <numbers>
#include <string>

namespace {

constexpr const char* kEarLevel = "ear level";
constexpr const char* kFront = "front";
constexpr Colour kEarLevelRing = rgb(120, 150, 190, 0.34f);

bool inside(const LabelBox& box, int width, int height) {
    return box.left >= 1 && box.top >= 1 && box.left + box.width <= width - 1 &&
           box.top + box.height <= height - 1;
}

bool meet(const LabelBox& a, const LabelBox& b) {
    return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
           b.top < a.top + a.height;
}

// How much the box would hide: a speaker's symbol under it weighs far more than a speaker near
// enough for its number to want the place.
int crowding(const LabelBox& box, const std::vector<PlanSpeaker>& speakers) {
    constexpr float kReach = kPlanLabelClearance + 12.0f;
    int cost = 0;
    for (const PlanSpeaker& s : speakers) {
        const float dx = std::max(
            {static_cast<float>(box.left) - s.at.x, 0.0f, s.at.x - static_cast<float>(box.left + box.width)});
        const float dy = std::max(
            {static_cast<float>(box.top) - s.at.y, 0.0f, s.at.y - static_cast<float>(box.top + box.height)});
        const float distance = std::hypot(dx, dy);
        cost += distance < kPlanLabelClearance ? 100 : distance < kReach ? 1 : 0;
    }
    return cost;
}

// The ear-level ring's label goes beside the ring, outside or inside it, at the first place around
// it where no speaker is near, else the least crowded one; the lower left first, away from the front
// mark and the legend.
LabelBox placeEarLevelLabel(const DomeProjection& projection, const std::vector<PlanSpeaker>& speakers) {
    const BitmapFont& font = titleFont();
    const int w = font.textWidth(kEarLevel);
    const int h = font.height();
    const float radius = projection.radiusOf(0.0);
    LabelBox best{};
    int bestCrowding = std::numeric_limits<int>::max();
    for (float offset : {1.0f, -1.0f, 2.0f, -2.0f}) {
        for (int step = 0; step < 24; ++step) {
            // Screen angle (y downwards) from 135 degrees, the lower left, on around the ring.
            const double angle = (135.0 + 15.0 * step) * std::numbers::pi / 180.0;
            const float reach = radius + offset * (static_cast<float>(h) / 2.0f + 4.0f);
            const float x = projection.centre().x + reach * static_cast<float>(std::cos(angle));
            const float y = projection.centre().y + reach * static_cast<float>(std::sin(angle));
            const LabelBox box{static_cast<int>(std::lround(x)) - w / 2,
                               static_cast<int>(std::lround(y)) - h / 2, w, h};
            if (!inside(box, kWindowWidth, kWindowHeight) || meet(box, kPlanTitleBox) ||
                meet(box, kPlanLegendBox)) {
                continue;
            }
            const int cost = crowding(box, speakers);
            if (cost < bestCrowding) {
                best = box;
                bestCrowding = cost;
            }
            if (cost == 0) {
                return best;
            }
        }
    }
    return best;
}

} // namespace

LayoutPlan planLayout(const SpeakerLayout& layout) {
    const DomeProjection projection = layoutPlanProjection(layout);
    LayoutPlan plan;
    for (const Speaker& s : layout.speakers) {
        if (!s.imaginary) {
            const PlanPoint p = projection.project(s);
            plan.speakers.push_back({{p.x, p.y}, std::to_string(s.channel)});
        }
    }
    // The word at the top of the window, right of the front-back line that a chevron on it points up.
    const BitmapFont& font = titleFont();
    plan.frontLabel = {static_cast<int>(projection.centre().x) - 6, 2, font.textWidth(kFront) + 12,
                       font.height()};
    plan.earLevelLabel = placeEarLevelLabel(projection, plan.speakers);
    const LabelBox reserved[] = {kPlanTitleBox, kPlanLegendBox, plan.frontLabel, plan.earLevelLabel};
    plan.numbers = placeSpeakerNumbers(plan.speakers, reserved, kWindowWidth, kWindowHeight,
                                       MeterPosition{projection.centre().x, projection.centre().y});
    return plan;
}

Canvas paintLayoutPlan(const SpeakerLayout& layout) {
    const DomeProjection projection = layoutPlanProjection(layout);
    const LayoutPlan plan = planLayout(layout);
    const MeterPosition centre{projection.centre().x, projection.centre().y};
    const std::vector<double> rings = ringElevations(layout);
    const float outermost = projection.radiusOf(rings.back());

    Canvas canvas(kWindowWidth, kWindowHeight, kPlanOuter);
    paintPlanGradient(canvas, centre, outermost, outermost);
    for (double elevation : rings) {
        const float r = projection.radiusOf(elevation);
        const bool earLevel = elevation == 0.0;
        canvas.strokeEllipse(centre.x, centre.y, r, r, earLevel ? 1.3f : 1.0f,
                             earLevel ? kEarLevelRing : kPlanRing);
    }
    paintPlanAxes(canvas, centre);

    const BitmapFont& font = titleFont();
    font.draw(canvas, plan.earLevelLabel.left, plan.earLevelLabel.top, kEarLevel, kPlanTitleDim);
    const float tipY = static_cast<float>(plan.frontLabel.top) + 1.0f;
    canvas.strokeLine(centre.x + 0.5f, tipY, centre.x - 3.5f, tipY + 4.0f, 1.2f, kPlanMarker);
    canvas.strokeLine(centre.x + 0.5f, tipY, centre.x + 4.5f, tipY + 4.0f, 1.2f, kPlanMarker);
    font.draw(canvas, plan.frontLabel.left + 12, plan.frontLabel.top, kFront, kPlanTitleDim);

    paintPlanTitle(canvas, kPlanTitleBox);
    paintPlanLegend(canvas, kPlanLegendBox);
    paintSpeakerSymbols(canvas, plan.speakers);
    paintSpeakerNumbers(canvas, plan.speakers, plan.numbers);
    return canvas;
}

Canvas paintLayoutLabels(const SpeakerLayout& layout) {
    const LayoutPlan plan = planLayout(layout);
    // Transparent pixels keep the outline's colour so a smoothed texture shows no light fringe.
    Canvas overlay(kWindowWidth, kWindowHeight, withAlpha(kPlanOutline, 0.0f));
    paintOutlinedSpeakerSymbols(overlay, plan.speakers);
    paintSpeakerNumbers(overlay, plan.speakers, plan.numbers, true);
    return overlay;
}
