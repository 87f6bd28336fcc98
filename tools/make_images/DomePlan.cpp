#include "tools/make_images/DomePlan.h"

#include "app/DomePlanGeometry.h"
#include "app/MeterLayout.h"
#include "tools/make_images/BandStyles.h"
#include "tools/make_images/Fonts.h"
#include "tools/make_images/LabelPlacement.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The diagonal spokes run through the four corner speakers.
constexpr int kSpokeChannels[] = {31, 32, 23, 24};

constexpr Colour kInner = rgb(24, 32, 45);
constexpr Colour kOuter = rgb(9, 12, 18);
constexpr Colour kRing = rgb(110, 140, 180, 0.16f);
constexpr Colour kSpoke = rgb(110, 140, 180, 0.10f);
constexpr Colour kAxis = rgb(120, 150, 190, 0.22f);
constexpr Colour kMarker = rgb(160, 182, 210, 0.92f);
constexpr Colour kMarkerShadow = rgb(9, 12, 18, 0.7f);
constexpr Colour kLabel = rgb(122, 142, 170);
constexpr Colour kTitle = rgb(200, 212, 228);
constexpr Colour kTitleDim = rgb(110, 126, 150);
constexpr Colour kPlate = rgb(9, 12, 18, 0.78f);
constexpr float kMarkerRadius = 4.5f;
constexpr float kMarkerLine = 1.2f;
// Around the overlay's symbols and numbers, so that they read over the brightest mark.
constexpr Colour kOutline = rgb(6, 8, 12, 0.9f);

// The title and legend plates, which no number may cover.
constexpr LabelBox kTitleBox = {26, 404, 77, 19};
constexpr LabelBox kLegendBox = {552, 244, 36, 104};

// Eases t with zero slope at both ends, so the gradient starts and stops without a visible edge.
// The clamp holds everything past t = 1 at the outer colour; t = 0.25 gives 0.0625 * 2.5 = 0.156.
float smoothstep(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

void paintGradient(Canvas& plan) {
    for (int y = 0; y < plan.height(); ++y) {
        for (int x = 0; x < plan.width(); ++x) {
            // Measured from the pixel's centre in plan units, with a scale per axis, so the
            // gradient has the same elliptical shape as the rings.
            const float u = (static_cast<float>(x) + 0.5f - kPlanCentreX) / kPlanUnitX;
            const float v = (static_cast<float>(y) + 0.5f - kPlanCentreY) / kPlanUnitY;
            const float t = smoothstep(std::sqrt(u * u + v * v) / 1.45f);
            plan.setPixel(x, y, mix(kInner, kOuter, t));
        }
    }
}

// Line from the centre through (x, y), long enough to leave the window.
void paintSpoke(Canvas& plan, float x, float y, Colour c) {
    const float dx = x - kPlanCentreX;
    const float dy = y - kPlanCentreY;
    // Dividing by the speaker's distance puts the line's end two window widths from the centre,
    // however near the speaker is. The point must differ from the centre, or the distance is zero.
    const float reach = 2.0f * static_cast<float>(kWindowWidth) / std::hypot(dx, dy);
    plan.strokeLine(kPlanCentreX, kPlanCentreY, kPlanCentreX + dx * reach, kPlanCentreY + dy * reach, 1.0f,
                    c);
}

void paintGeometry(Canvas& plan) {
    for (float ring : kPlanRings) {
        plan.strokeEllipse(kPlanCentreX, kPlanCentreY, ring * kPlanUnitX, ring * kPlanUnitY, 1.0f, kRing);
    }
    // A spoke runs from the centre towards its speaker and not beyond the centre, so a full
    // diagonal takes two channels.
    for (int channel : kSpokeChannels) {
        const MeterPosition p = kMeterLayout[static_cast<std::size_t>(channel)];
        paintSpoke(plan, p.x, p.y, kSpoke);
    }
    // With a centre on a pixel boundary, the half pixel makes the line fill one row of pixels
    // instead of half-covering two.
    plan.strokeLine(0.0f, kPlanCentreY + 0.5f, static_cast<float>(kWindowWidth), kPlanCentreY + 0.5f, 1.0f,
                    kAxis);
    plan.strokeLine(kPlanCentreX + 0.5f, 0.0f, kPlanCentreX + 0.5f, static_cast<float>(kWindowHeight), 1.0f,
                    kSpoke);
}

void paintSpeakers(Canvas& plan) {
    for (const MeterPosition& p : kMeterLayout) {
        // Centred on the point itself, a pixel corner, which is where a 2d x 2d mark drawn at
        // (x - d, y - d) has its centre.
        plan.fillDisc(p.x, p.y, kMarkerRadius + 1.5f, kMarkerShadow);
        plan.strokeEllipse(p.x, p.y, kMarkerRadius, kMarkerRadius, kMarkerLine, kMarker);
        plan.fillDisc(p.x, p.y, 1.1f, withAlpha(kMarker, 0.55f));
    }
}

// Only the symbols' rings, outlined: the shadow and the centre dot would dim the lit core of the
// mark beneath, whose colour is the level.
void paintOutlinedSpeakers(Canvas& overlay) {
    for (const MeterPosition& p : kMeterLayout) {
        overlay.strokeEllipse(p.x, p.y, kMarkerRadius, kMarkerRadius, kMarkerLine + 2.0f, kOutline);
        overlay.strokeEllipse(p.x, p.y, kMarkerRadius, kMarkerRadius, kMarkerLine, kMarker);
    }
}

void paintLabels(Canvas& plan, bool outlined) {
    const BitmapFont& font = tinyFont();
    std::vector<LabelRequest> requests;
    std::vector<std::string> texts;
    for (std::size_t n = 0; n < kMeterLayout.size(); ++n) {
        texts.push_back(std::to_string(n));
        requests.push_back({kMeterLayout[n], font.textWidth(texts.back()), font.height()});
    }
    const LabelBox reserved[] = {kTitleBox, kLegendBox};
    const std::vector<LabelBox> boxes =
        placeLabels(requests, reserved, plan.width(), plan.height(), kMarkerRadius + 2.0f);
    for (std::size_t n = 0; outlined && n < boxes.size(); ++n) {
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                font.draw(plan, boxes[n].left + dx, boxes[n].top + dy, texts[n], kOutline);
            }
        }
    }
    for (std::size_t n = 0; n < boxes.size(); ++n) {
        font.draw(plan, boxes[n].left, boxes[n].top, texts[n], kLabel);
    }
}

void paintPlate(Canvas& plan, const LabelBox& box) {
    plan.fillRoundedRect(static_cast<float>(box.left), static_cast<float>(box.top),
                         static_cast<float>(box.width), static_cast<float>(box.height), 3.0f, kPlate);
}

// "domeGauge64" with the middle word brighter, centred on its plate.
void paintTitle(Canvas& plan, const LabelBox& box) {
    static constexpr std::string_view kParts[] = {"dome", "Gauge", "64"};
    static constexpr Colour kColours[] = {kTitleDim, kTitle, kTitleDim};
    const BitmapFont& font = titleFont();
    paintPlate(plan, box);
    // The width of the whole word centres the title, although its parts are drawn one by one in
    // their own colours.
    int x = box.left + (box.width - font.textWidth("domeGauge64")) / 2;
    const int y = box.top + (box.height - font.height()) / 2 + 1;
    for (std::size_t i = 0; i < std::size(kParts); ++i) {
        font.draw(plan, x, y, kParts[i], kColours[i]);
        // One extra pixel keeps the last letter of a part from touching the first of the next.
        x += font.textWidth(kParts[i]) + 1;
    }
}

// A ladder from loud (top) to quiet (bottom): one lamp per band, the dB limits between them.
void paintLegend(Canvas& plan, const LabelBox& box) {
    static constexpr const char* kLimits[] = {"-10", "-20", "-25", "-35", "-40", "-50"};
    paintPlate(plan, box);
    const BitmapFont& heading = titleFont();
    heading.draw(plan, box.left + (box.width - heading.textWidth("dB")) / 2, box.top + 5, "dB", kTitleDim);
    const float lampX = static_cast<float>(box.left) + 9.0f;
    const int firstRow = box.top + 22;
    constexpr int kRowPitch = 12;
    for (std::size_t i = 0; i < kBandStyles.size(); ++i) {
        // Taken from the end of the table, so the last band gets the top row.
        const BandStyle& band = kBandStyles[kBandStyles.size() - 1 - i];
        const float y = static_cast<float>(firstRow + static_cast<int>(i) * kRowPitch);
        // Lamps shrink by 0.45 pixels per row down to 1.8 at the bottom; with seven bands the top
        // one has 1.8 + 0.45 * 6 = 4.5.
        const float radius = 1.8f + 0.45f * static_cast<float>(kBandStyles.size() - 1 - i);
        plan.fillDisc(lampX, y, radius + 1.5f, withAlpha(band.colour, 0.25f));
        plan.fillDisc(lampX, y, radius, band.colour);
    }
    const BitmapFont& font = tinyFont();
    for (std::size_t i = 0; i < std::size(kLimits); ++i) {
        // Half a pitch below lamp i, so each limit sits between two lamps. With the legend's top
        // at 244, lamps 0 and 1 are at 266 and 278 and the first limit is centred near 272.
        const int y = firstRow + static_cast<int>(i) * kRowPitch + kRowPitch / 2 - font.height() / 2;
        font.draw(plan, box.left + 19, y, kLimits[i], kLabel);
    }
}

} // namespace

Canvas makeDomePlan() {
    Canvas plan(kWindowWidth, kWindowHeight, kOuter);
    paintGradient(plan);
    paintGeometry(plan);
    paintTitle(plan, kTitleBox);
    paintLegend(plan, kLegendBox);
    paintSpeakers(plan);
    paintLabels(plan, false);
    return plan;
}

Canvas makeSpeakerLabels() {
    // Transparent pixels keep the outline's colour so a smoothed texture shows no light fringe.
    Canvas overlay(kWindowWidth, kWindowHeight, withAlpha(kOutline, 0.0f));
    paintOutlinedSpeakers(overlay);
    paintLabels(overlay, true);
    return overlay;
}
