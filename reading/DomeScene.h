// What one frame of the window shows; a frame is drawn only when this changes (or goes stale).
#pragma once

#include <array>
#include <string>
#include <vector>

// One line of the over list: a speaker that went over this session.
struct OverLine {
    int speaker = 0;       // the number its plan gives it
    int count = 0;         // its separate excursions
    int highestTenths = 0; // the highest of them, in tenths of a dB
    std::string last;      // the local time its last began, "HH:MM:SS"
    bool latched = false;  // its over ring is on

    bool operator==(const OverLine&) const = default;
};

struct DomeScene {
    std::array<int, 64> bands{}; // each meter's band, 0 for no mark
    std::array<int, 64> held{};  // each meter's hold ring band, 0 for none
    std::array<bool, 64> over{}; // each meter's over latch
    // The speaker under the mouse (-1: none), its level now and its highest since the last reset,
    // in tenths of a dB as the panel shows them.
    int hovered = -1;
    int hoveredNowTenths = 0;
    int hoveredHighestTenths = 0;
    std::string hoveredLastOver;   // its last over's local time, "HH:MM:SS"; empty: none
    bool readouts = false;         // every speaker's level beside it, in whole dB:
    std::array<int, 64> wholeDb{}; // filled only while shown
    bool overList = false;         // the over list (O), the most recent first:
    std::vector<OverLine> overs;   // filled only while shown
    bool help = false;             // the keys
    bool qrCode = false;           // the web view's address as a QR code, over everything
    bool running = false;          // audio runs: marks are shown, the no-server note is not
    bool truePeak = false;         // the hover's highest and the readouts are true peaks (dBTP)

    bool operator==(const DomeScene&) const = default;
};
