// Keeps the meter on its JACK server while the server comes and goes (--reconnect). The meter's
// driver reports the server's end here instead of ending the program; while the server is away the
// meter is one without a client, so the window shows its "no JACK server" note; once a server of
// that name answers again the meter rejoins under the name it had and makes again the connections
// it had, each as soon as the port at its other end is back.
#pragma once

#include "audio/ClientCloser.h"
#include "reading/MeterFacade.h"
#include "session/ConnectionKeepingDriver.h"
#include "session/ServerQuestion.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class ServerRejoin {
public:
    using Clock = std::chrono::steady_clock;
    // How often the server is asked for while away, and the connections looked at while joined.
    static constexpr auto kTurn = std::chrono::milliseconds(250);
    // How long the dead client's close may take before its handle is abandoned: the server is
    // not asked for again until the close has returned, as libjack opens nothing meanwhile.
    static constexpr auto kCloseDeadline = std::chrono::seconds(1);
    // How long a joined meter's process cycles may stand still before the server is asked whether
    // it is still there: PipeWire's library never reports its daemon's end, it only stops the
    // cycles. A server that still answers is left alone, however long its cycles stand still.
    static constexpr auto kCyclesStill = std::chrono::seconds(1);
    // What the end of the program gives a close on its way, well within the 2 s a stop may take.
    static constexpr auto kCloseAtExit = std::chrono::milliseconds(500);

    // The name asked for at start; none: the processor's own. `truePeak`: each meter opened
    // measures true peaks too. `portLines`: each meter's driver prints the server's physical ports
    // when it joins.
    explicit ServerRejoin(std::optional<std::string> clientName, bool truePeak = false,
                          bool portLines = true);
    // Gives a close still on its way a moment; a meter whose client is still being closed then is
    // left to libjack, which may still call it.
    ~ServerRejoin();
    ServerRejoin(const ServerRejoin&) = delete;
    ServerRejoin& operator=(const ServerRejoin&) = delete;

    // A meter whose driver reports here when its server goes; not started.
    MeterFacade* openMeter() { return openMeter(true); }
    // One turn of the frame loop, on the thread that owns the meter: when the server went away or
    // came back, deletes `meter`, puts the new one in its place and returns true.
    bool update(MeterFacade*& meter, Clock::time_point now);

private:
    using Connection = ConnectionKeepingDriver::Connection;
    static void serverGone(const char* reason, void* self);
    MeterFacade* openMeter(bool joinServer);
    MeterFacade* rejoin();
    void rememberConnections();
    std::string probeName() const;
    // Whether the joined server is gone without a word: its cycles stood still for kCyclesStill
    // and it answers no more. Asked apart, so the loop goes on while a stopped server keeps the
    // question waiting.
    bool goneUnannounced(Clock::time_point now);

    std::optional<std::string> fName; // asked for again on rejoining: the one the server last gave
    bool fTruePeak;
    bool fPortLines;
    ConnectionKeepingDriver* fDriver = nullptr; // the current meter's; owned by it
    // Set on JACK's notification thread; release/acquire: what the driver recorded of its dead
    // client before reporting is seen by the owner that deletes it.
    std::atomic<bool> fServerGone{false};
    std::vector<Connection> fRemembered; // what the meter had when last looked at
    std::vector<Connection> fPending;    // remembered, not made again yet since rejoining
    Clock::time_point fNextTurn{};
    // Only PipeWire's library ends a client's cycles without telling it; JACK's server always
    // tells, and a stopped one might keep the question of whether it answers waiting.
    bool fWatchCycles;
    std::uint64_t fCyclesSeen = 0;             // the current driver's count when last looked at
    Clock::time_point fCyclesMoved{};          // when that count last moved (or the server last answered)
    std::unique_ptr<ServerQuestion> fQuestion; // whether the server answers, while it is asked
    std::unique_ptr<ClientCloser> fClosing;    // the dead client's close, while it has not returned
    // The meter of that client: libjack's threads call it until the close has returned, so it is
    // deleted only then, here.
    std::unique_ptr<MeterFacade> fClosingMeter;
    Clock::time_point fClosingEnds; // the close's deadline
    bool fAbandoned = false;        // a close never returned: libjack opens nothing more
};
