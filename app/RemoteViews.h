// The meter's views beyond its window, as the options ask for them: the web view and OSC. The
// loop that reads the levels hands each turn's snapshot over without waiting on either.
#pragma once

#include "app/AppOptions.h"
#include "dome/MeterPlacement.h"
#include "live/SnapshotExchange.h"
#include "reading/DomeScene.h"
#include "reading/OverLatch.h"

#include <array>
#include <chrono>
#include <memory>
#include <string>

class WebServer;
class OscSender;

class RemoteViews {
public:
    // Starts those asked for, and prints where to open the web view. Nothing (and the reason on
    // standard error) when one cannot start.
    static std::unique_ptr<RemoteViews> start(const AppOptions& options, const std::string& clientName,
                                              const MeterPlacement& placement);
    ~RemoteViews();

    using Clock = std::chrono::steady_clock;

    // The web view's address for a phone (the first listed that is not a loopback one); empty
    // without a web view.
    const std::string& phoneAddress() const { return fPhoneAddress; }

    // Reading loop: the turn's state, for whichever view next takes it. Never waits. The over
    // counts are those of latched speakers (0 once reset), so that a view sees resets too. Without
    // audio, and while the meter's start-up fall lasts (at every start on a server), the views are
    // told the floor and no over: the fall is drawn in the window, but it was never a sound.
    void publish(const DomeScene& scene, const std::array<float, 64>& levelsDb, const OverLatch& overs,
                 Clock::time_point now);

private:
    RemoteViews() = default;

    bool fWasRunning = false;
    Clock::time_point fFallEnds;

    // Declared first, so that the senders reading it end before it does.
    SnapshotExchange fExchange;
    std::unique_ptr<WebServer> fWeb;
    std::unique_ptr<OscSender> fOsc;
    std::string fPhoneAddress;
};
