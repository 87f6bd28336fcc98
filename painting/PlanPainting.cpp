/*
 * Draws the parts of a dome plan onto a canvas the caller supplies, each part painting over what
 * is already there. The gradient sets every pixel, so it has to come before the rest. Speaker
 * numbers take two steps: placeSpeakerNumbers measures the texts and returns one box each, and
 * paintSpeakerNumbers draws text n at box n, so both need the same speakers in the same order. The
 * symbols come in two forms, shadowed for the background and outlined for an overlay.
 */
#include "painting/PlanPainting.h"

#include "painting/BandStyles.h"
#include "painting/Fonts.h"
#include "painting/OverRing.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace {

constexpr Colour kInner = rgb(24, 32, 45);
constexpr Colour kMarkerShadow = rgb(9, 12, 18, 0.7f);
constexpr Colour kTitle = rgb(200, 212, 228);
constexpr Colour kPlate = rgb(9, 12, 18, 0.78f);
constexpr float kMarkerLine = 1.2f;

// Eases from 0 to 1 with no slope at either end, so the glow shows no visible rim; 0.25 gives
// about 0.16 and 0.5 gives 0.5. The clamp keeps everything beyond the ellipse at 1.
float smoothstep(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

void paintPlate(Canvas& plan, const LabelBox& box) {
    plan.fillRoundedRect(static_cast<float>(box.left), static_cast<float>(box.top),
                         static_cast<float>(box.width), static_cast<float>(box.height), 3.0f, kPlate);
}

} // namespace

void paintPlanGradient(Canvas& plan, MeterPosition centre, float unitX, float unitY) {
    for (int y = 0; y < plan.height(); ++y) {
        for (int x = 0; x < plan.width(); ++x) {
            // Half a pixel is added to measure from the pixel's middle. With unitX 200, a point
            // 290 pixels to the right of the centre has u = 1.45, where the outer colour is
            // reached. Neither unit may be 0.
            const float u = (static_cast<float>(x) + 0.5f - centre.x) / unitX;
            const float v = (static_cast<float>(y) + 0.5f - centre.y) / unitY;
            const float t = smoothstep(std::sqrt(u * u + v * v) / 1.45f);
            plan.setPixel(x, y, mix(kInner, kPlanOuter, t));
        }
    }
}

void paintPlanAxes(Canvas& plan, MeterPosition centre) {
    // For a centre on a pixel corner, the half pixel puts the one-pixel line on a single row or
    // column instead of spreading it faintly over two.
    plan.strokeLine(0.0f, centre.y + 0.5f, static_cast<float>(plan.width()), centre.y + 0.5f, 1.0f,
                    kPlanAxis);
    plan.strokeLine(centre.x + 0.5f, 0.0f, centre.x + 0.5f, static_cast<float>(plan.height()), 1.0f,
                    kPlanSpoke);
}

// "domeGauge64" with the middle word brighter, centred on its plate.
void paintPlanTitle(Canvas& plan, const LabelBox& box) {
    static constexpr std::string_view kParts[] = {"dome", "Gauge", "64"};
    static constexpr Colour kColours[] = {kPlanTitleDim, kTitle, kPlanTitleDim};
    const BitmapFont& font = titleFont();
    paintPlate(plan, box);
    // Measured as one word but drawn in three parts, so this text has to match the parts joined
    // together, or the title sits off centre.
    int x = box.left + (box.width - font.textWidth("domeGauge64")) / 2;
    const int y = box.top + (box.height - font.height()) / 2 + 1;
    for (std::size_t i = 0; i < std::size(kParts); ++i) {
        font.draw(plan, x, y, kParts[i], kColours[i]);
        x += font.textWidth(kParts[i]) + 1;
    }
}

// A ladder from loud (top) to quiet (bottom): one lamp per band, the dB limits between them; then
// the over and the hold ring, named.
void paintPlanLegend(Canvas& plan, const LabelBox& box) {
    // Entry i is written between lamps i and i + 1, so the list needs one entry fewer than there
    // are bands, in the order of the lamps.
    static constexpr const char* kLimits[] = {"-10", "-20", "-25", "-35", "-40", "-50"};
    paintPlate(plan, box);
    const BitmapFont& heading = titleFont();
    heading.draw(plan, box.left + (box.width - heading.textWidth("dB")) / 2, box.top + 5, "dB",
                 kPlanTitleDim);
    const float lampX = static_cast<float>(box.left) + 9.0f;
    const int firstRow = box.top + 22;
    constexpr int kRowPitch = 12;
    for (std::size_t i = 0; i < kBandStyles.size(); ++i) {
        // Read from the back, since the styles run from quiet to loud. The radius shrinks along
        // with it: with seven bands from 4.5 at the top to 1.8 at the bottom.
        const BandStyle& band = kBandStyles[kBandStyles.size() - 1 - i];
        const float y = static_cast<float>(firstRow + static_cast<int>(i) * kRowPitch);
        const float radius = 1.8f + 0.45f * static_cast<float>(kBandStyles.size() - 1 - i);
        plan.fillDisc(lampX, y, radius + 1.5f, withAlpha(band.colour, 0.25f));
        plan.fillDisc(lampX, y, radius, band.colour);
    }
    const BitmapFont& font = tinyFont();
    for (std::size_t i = 0; i < std::size(kLimits); ++i) {
        // Half a row below lamp i, less half the text height, centres the limit on the gap between
        // two lamps.
        const int y = firstRow + static_cast<int>(i) * kRowPitch + kRowPitch / 2 - font.height() / 2;
        font.draw(plan, box.left + 19, y, kLimits[i], kPlanLabel);
    }
    // Below the bands, what the two rings round a mark mean: the over ring, kept until reset, and
    // the hold ring, in the colour of the highest band reached lately.
    const BitmapFont& words = titleFont();
    // With seven bands the rings stand 110 and 124 pixels below the top of the box, just inside
    // the 132 of kPlanLegendBox; another band or a larger pitch needs a taller box.
    const int ringsRow = firstRow + static_cast<int>(kBandStyles.size()) * kRowPitch + 4;
    constexpr int kRingPitch = 14;
    constexpr float kRingRadius = 4.0f;
    const float overY = static_cast<float>(ringsRow);
    const float holdY = static_cast<float>(ringsRow + kRingPitch);
    plan.strokeEllipse(lampX, overY, kRingRadius, kRingRadius, 2.0f, kOverRingColour);
    plan.strokeEllipse(lampX, holdY, kRingRadius, kRingRadius, 1.0f, kBandStyles[4].colour);
    words.draw(plan, box.left + 17, ringsRow - 4, "over", kPlanLabel);
    words.draw(plan, box.left + 17, ringsRow + kRingPitch - 4, "hold", kPlanLabel);
}

void paintSpeakerSymbols(Canvas& plan, std::span<const PlanSpeaker> speakers) {
    for (const PlanSpeaker& s : speakers) {
        // Centred on the point itself, a pixel corner, which is where a 2d x 2d mark drawn at
        // (x - d, y - d) has its centre.
        plan.fillDisc(s.at.x, s.at.y, kPlanMarkerRadius + 1.5f, kMarkerShadow);
        plan.strokeEllipse(s.at.x, s.at.y, kPlanMarkerRadius, kPlanMarkerRadius, kMarkerLine, kPlanMarker);
        plan.fillDisc(s.at.x, s.at.y, 1.1f, withAlpha(kPlanMarker, 0.55f));
    }
}

std::vector<LabelBox> placeSpeakerNumbers(std::span<const PlanSpeaker> speakers,
                                          std::span<const LabelBox> reserved, int width, int height,
                                          std::optional<MeterPosition> centre) {
    const BitmapFont& font = tinyFont();
    // One request per speaker, in order, so that box n belongs to speaker n. The sizes come from
    // the font paintSpeakerNumbers draws with; changing it in one place alone would let numbers
    // overrun their boxes.
    std::vector<LabelRequest> requests;
    for (const PlanSpeaker& s : speakers) {
        requests.push_back({s.at, font.textWidth(s.number), font.height()});
    }
    return placeLabels(requests, reserved, width, height, kPlanLabelClearance, centre);
}

void paintOutlinedSpeakerSymbols(Canvas& overlay, std::span<const PlanSpeaker> speakers) {
    for (const PlanSpeaker& s : speakers) {
        // Two pixels wider than the ring drawn over it, which leaves one pixel of outline on each
        // side.
        overlay.strokeEllipse(s.at.x, s.at.y, kPlanMarkerRadius, kPlanMarkerRadius, kMarkerLine + 2.0f,
                              kPlanOutline);
        overlay.strokeEllipse(s.at.x, s.at.y, kPlanMarkerRadius, kPlanMarkerRadius, kMarkerLine, kPlanMarker);
    }
}

void paintSpeakerNumbers(Canvas& plan, std::span<const PlanSpeaker> speakers, std::span<const LabelBox> boxes,
                         bool outlined) {
    const BitmapFont& font = tinyFont();
    // Each number is stamped nine times, shifted by up to one pixel each way, to form its outline.
    // All outlines are finished before the first number is drawn, so a neighbour's outline cannot
    // cover a number. Both loops end at the shorter of the two lists.
    for (std::size_t n = 0; outlined && n < speakers.size() && n < boxes.size(); ++n) {
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                font.draw(plan, boxes[n].left + dx, boxes[n].top + dy, speakers[n].number, kPlanOutline);
            }
        }
    }
    for (std::size_t n = 0; n < speakers.size() && n < boxes.size(); ++n) {
        font.draw(plan, boxes[n].left, boxes[n].top, speakers[n].number, kPlanLabel);
    }
}
