// What one frame of the window shows; a frame is drawn only when this changes (or goes stale).
#pragma once

#include <array>

struct DomeScene {
    std::array<int, 64> bands{}; // each meter's band, 0 for no mark
    std::array<int, 64> held{};  // each meter's hold ring band, 0 for none
    bool running = false;        // audio runs: marks are shown, the no-server note is not

    bool operator==(const DomeScene&) const = default;
};
