// What the user does to the window besides closing it: keys, hovering and clicking on speakers,
// and the over latches those act on. Turns them into what the next frame shows.
#pragma once

#include "dome/MeterPlacement.h"
#include "reading/DomeScene.h"
#include "reading/OverLatch.h"

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Window/Event.hpp>

#include <array>
#include <chrono>

class DomeInteraction {
public:
    using Clock = std::chrono::steady_clock;

    enum class WindowRequest { none, toggleFullscreen, leaveFullscreen };

    // `audioStarted`: when the meter started, whose first readings are its start-up fall. The
    // speakers are pointed at where `placement`, which must outlive this, has them. With
    // `truePeak` the highest levels given are true peaks, and the readouts show them.
    DomeInteraction(float overThresholdDb, Clock::time_point audioStarted, const MeterPlacement& placement,
                    bool truePeak = false);

    // One window event; mouse positions are mapped into the scene through the window's view.
    WindowRequest handle(const sf::Event& event, const sf::RenderWindow& window);

    // The turn's readings of every speaker (levels now and the highest since the last turn), and the
    // bands the frame shows them in.
    void update(const std::array<float, 64>& levelsDb, const std::array<float, 64>& highestDb,
                const std::array<int, 64>& bands, Clock::time_point now);

    // Adds the over rings, the hover panel, the readouts, the over list, the help and the QR code to
    // a scene.
    void describe(DomeScene& scene) const;

    const OverLatch& overs() const { return fOvers; }
    OverLatch& overs() { return fOvers; }

private:
    void pointAt(sf::Vector2i pixel, const sf::RenderWindow& window);
    void describeOverList(DomeScene& scene) const;

    const MeterPlacement& fPlacement;
    OverLatch fOvers;
    Clock::time_point fSweepEnds;
    Clock::time_point fFallEnds;
    std::array<int, 64> fBands{};
    bool fMouseInside = false;
    sf::Vector2f fMouse;
    bool fReadouts = false;
    bool fHelp = false;
    bool fQrCode = false;
    bool fOverList = false;
};
