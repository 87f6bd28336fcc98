// The pieces every dome plan is painted from, in one style: the built-in dome's and a layout's.
#pragma once

#include "dome/MeterLayout.h"
#include "painting/Canvas.h"
#include "painting/Colour.h"
#include "painting/LabelPlacement.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

inline constexpr Colour kPlanOuter = rgb(9, 12, 18);
inline constexpr Colour kPlanRing = rgb(110, 140, 180, 0.16f);
inline constexpr Colour kPlanSpoke = rgb(110, 140, 180, 0.10f);
inline constexpr Colour kPlanAxis = rgb(120, 150, 190, 0.22f);
inline constexpr Colour kPlanMarker = rgb(160, 182, 210, 0.92f);
inline constexpr Colour kPlanLabel = rgb(122, 142, 170);
inline constexpr Colour kPlanTitleDim = rgb(110, 126, 150);
// Around the overlay's symbols and numbers, so that they read over the brightest mark.
inline constexpr Colour kPlanOutline = rgb(6, 8, 12, 0.9f);
// A speaker's symbol; its number keeps this far from any speaker's point.
inline constexpr float kPlanMarkerRadius = 4.5f;
inline constexpr float kPlanLabelClearance = kPlanMarkerRadius + 2.0f;

// Where the title and the band legend stand in the 601 x 451 window.
inline constexpr LabelBox kPlanTitleBox{26, 404, 77, 19};
inline constexpr LabelBox kPlanLegendBox{548, 244, 40, 132};

// A speaker as the plan shows it: its symbol at its point, its number beside it.
struct PlanSpeaker {
    MeterPosition at;
    std::string number;
};

// Fills the picture with the plan's dark glow, brightest at `centre` and fading out over an
// ellipse of 1.45 units.
void paintPlanGradient(Canvas& plan, MeterPosition centre, float unitX, float unitY);
// The horizontal (left-right) and vertical (front-back) lines through the centre.
void paintPlanAxes(Canvas& plan, MeterPosition centre);
void paintPlanTitle(Canvas& plan, const LabelBox& box);
void paintPlanLegend(Canvas& plan, const LabelBox& box);
void paintSpeakerSymbols(Canvas& plan, std::span<const PlanSpeaker> speakers);
// Where each speaker's number goes: clear of every speaker, of the `reserved` boxes and of each other;
// with `centre`, outwards from it where there is room.
std::vector<LabelBox> placeSpeakerNumbers(std::span<const PlanSpeaker> speakers,
                                          std::span<const LabelBox> reserved, int width, int height,
                                          std::optional<MeterPosition> centre = std::nullopt);
// Only the symbols' rings, outlined, for the overlay drawn over the marks: a shadow or a centre dot
// would dim the lit core of the mark beneath, whose colour is the level.
void paintOutlinedSpeakerSymbols(Canvas& overlay, std::span<const PlanSpeaker> speakers);
// `outlined`: each number in a dark outline, for the overlay.
void paintSpeakerNumbers(Canvas& plan, std::span<const PlanSpeaker> speakers, std::span<const LabelBox> boxes,
                         bool outlined = false);
