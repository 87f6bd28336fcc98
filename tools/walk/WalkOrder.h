// The orders in which a walk visits the speakers: the built-in dome's 64, or a layout file's.
#pragma once

#include "layout/SpeakerLayout.h"

#include <array>
#include <vector>

enum class WalkOrder {
    channel, // 0, 1, ..., 63; a layout's channels in their numbers' order
    ring,    // the dome's rings from the top down, each clockwise (seen from above)
};

// Every channel 0..63 of the built-in dome once, in the order the walk plays them.
std::array<int, 64> walkOrder(WalkOrder order);

// One speaker of a walk: the output that plays it and the number it is called by.
struct WalkSpeaker {
    int output;
    int label;
};

// The built-in dome's speakers (label = output) when `layout` is null; otherwise the layout's real
// speakers, each on output channel - 1 and called by its channel as the file numbers it. A layout's
// rings are its elevations, the highest first, each ring clockwise from the front.
std::vector<WalkSpeaker> walkSpeakers(WalkOrder order, const SpeakerLayout* layout);
