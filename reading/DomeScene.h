// What one frame of the window shows; a frame is drawn only when this changes (or goes stale).
#pragma once

#include <array>

struct DomeScene {
    std::array<int, 64> bands{}; // each meter's band, 0 for no mark
    std::array<int, 64> held{};  // each meter's hold ring band, 0 for none
    std::array<bool, 64> over{}; // each meter's over latch
    // The speaker under the mouse (-1: none), its level now and its highest since the last reset,
    // in tenths of a dB as the panel shows them.
    int hovered = -1;
    int hoveredNowTenths = 0;
    int hoveredHighestTenths = 0;
    bool readouts = false;         // every speaker's level beside it, in whole dB:
    std::array<int, 64> wholeDb{}; // filled only while shown
    bool help = false;             // the keys
    bool running = false;          // audio runs: marks are shown, the no-server note is not

    bool operator==(const DomeScene&) const = default;
};
