// Keeps the meter on its JACK server while the server comes and goes (--reconnect). The meter's
// driver reports the server's end here instead of ending the program; while the server is away the
// meter is one without a client, so the window shows its "no JACK server" note; once a server of
// that name answers again the meter rejoins under the name it had and makes again the connections
// it had, each as soon as the port at its other end is back.
#pragma once

#include "audio/ClientCloser.h"
#include "reading/MeterFacade.h"
#include "session/ConnectionKeepingDriver.h"

#include <atomic>
#include <chrono>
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
    // What the end of the program gives a close on its way, well within the 2 s a stop may take.
    static constexpr auto kCloseAtExit = std::chrono::milliseconds(500);

    // The name asked for at start; none: the processor's own. `truePeak`: each meter opened
    // measures true peaks too.
    explicit ServerRejoin(std::optional<std::string> clientName, bool truePeak = false);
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

    std::optional<std::string> fName; // asked for again on rejoining: the one the server last gave
    bool fTruePeak;
    ConnectionKeepingDriver* fDriver = nullptr; // the current meter's; owned by it
    // Set on JACK's notification thread; release/acquire: what the driver recorded of its dead
    // client before reporting is seen by the owner that deletes it.
    std::atomic<bool> fServerGone{false};
    std::vector<Connection> fRemembered; // what the meter had when last looked at
    std::vector<Connection> fPending;    // remembered, not made again yet since rejoining
    Clock::time_point fNextTurn{};
    std::unique_ptr<ClientCloser> fClosing; // the dead client's close, while it has not returned
    // The meter of that client: libjack's threads call it until the close has returned, so it is
    // deleted only then, here.
    std::unique_ptr<MeterFacade> fClosingMeter;
    Clock::time_point fClosingEnds; // the close's deadline
    bool fAbandoned = false;        // a close never returned: libjack opens nothing more
};
