// Finds a spot beside every speaker for its channel number where it hides no other speaker or label.
#pragma once

#include "dome/MeterLayout.h"

#include <optional>
#include <span>
#include <vector>

struct LabelBox {
    int left;
    int top;
    int width;
    int height;
};

struct LabelRequest {
    MeterPosition at;
    int width;
    int height;
};

// Tries the places around each speaker in a fixed order of preference and takes the first that stays
// inside the bounds and clear of every speaker (within `clearance` of its point), every `reserved` box
// and every label placed before it; when none is clear, the least crowded one. With `awayFrom`, the
// places on the side away from that point come first, so that in a tight cluster round it each
// number stands outside its own speaker.
std::vector<LabelBox> placeLabels(std::span<const LabelRequest> requests, std::span<const LabelBox> reserved,
                                  int boundsWidth, int boundsHeight, float clearance,
                                  std::optional<MeterPosition> awayFrom = std::nullopt);
