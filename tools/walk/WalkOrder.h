// The orders in which a walk visits the 64 speakers.
#pragma once

#include <array>

enum class WalkOrder {
    channel, // 0, 1, ..., 63
    ring,    // the dome's rings from the top down, each clockwise from the plan's top
};

// Every channel 0..63 once, in the order the walk plays them.
std::array<int, 64> walkOrder(WalkOrder order);
