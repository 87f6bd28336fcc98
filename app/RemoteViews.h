// The meter's views beyond its window, as the options ask for them: the web view and OSC, and the
// clears they take. The loop that reads the levels hands each turn's snapshot over without waiting
// on either.
#pragma once

#include "app/AppOptions.h"
#include "dome/MeterPlacement.h"
#include "live/LatchClears.h"
#include "live/LevelHistory.h"
#include "live/SnapshotExchange.h"
#include "reading/DomeScene.h"
#include "reading/OverLatch.h"

#include <array>
#include <chrono>
#include <memory>
#include <string>

class WebServer;
class OscSender;
class OscClearReceiver;

class RemoteViews {
public:
    // Starts those asked for, and prints where to open the web view. Nothing (and the reason on
    // standard error) when one cannot start. The clears asked for over the network go to `clears`.
    static std::unique_ptr<RemoteViews> start(const AppOptions& options, const std::string& clientName,
                                              const MeterPlacement& placement, LatchClears& clears);
    ~RemoteViews();

    using Clock = std::chrono::steady_clock;

    // The web view's address for a phone (the first listed that is not a loopback one); empty
    // without a web view.
    const std::string& phoneAddress() const { return fPhoneAddress; }

    // Reading loop: the turn's state, for whichever view next takes it, and its highest levels for
    // the history. Never waits. The over
    // counts are those of latched speakers (0 once reset), so that a view sees resets too. Without
    // audio, and while the meter's start-up fall lasts (at every start on a server), the views are
    // told the floor and no over: the fall is drawn in the window, but it was never a sound.
    void publish(const DomeScene& scene, const std::array<float, 64>& levelsDb,
                 const std::array<float, 64>& highestDb, const OverLatch& overs, Clock::time_point now);

private:
    RemoteViews() = default;

    bool fWasRunning = false;
    Clock::time_point fFallEnds;

    // Declared first, so that the senders reading it end before it does.
    SnapshotExchange fExchange;
    LevelHistory fHistory;
    std::unique_ptr<WebServer> fWeb;
    std::unique_ptr<OscSender> fOsc;
    std::string fPhoneAddress;
    std::unique_ptr<OscClearReceiver> fOscClears;
    OverRecord fRecord{};
    std::uint64_t fRecordChanges = 0;
};
