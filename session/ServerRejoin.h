// Keeps the meter on its JACK server while the server comes and goes (--reconnect). The meter's
// driver reports the server's end here instead of ending the program; while the server is away the
// meter is one without a client, so the window shows its "no JACK server" note; once a server of
// that name answers again the meter rejoins under the name it had and makes again the connections
// it had, each as soon as the port at its other end is back.
#pragma once

#include "reading/MeterFacade.h"
#include "session/ConnectionKeepingDriver.h"

#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

class ServerRejoin {
public:
    using Clock = std::chrono::steady_clock;
    // How often the server is asked for while away, and the connections looked at while joined.
    static constexpr auto kTurn = std::chrono::milliseconds(250);

    // The name asked for at start; none: the processor's own.
    explicit ServerRejoin(std::optional<std::string> clientName);

    // A meter whose driver reports here when its server goes; not started.
    MeterFacade* openMeter();
    // One turn of the frame loop, on the thread that owns the meter: when the server went away or
    // came back, deletes `meter`, puts the new one in its place and returns true.
    bool update(MeterFacade*& meter, Clock::time_point now);

private:
    using Connection = ConnectionKeepingDriver::Connection;
    static void serverGone(const char* reason, void* self);
    MeterFacade* rejoin();
    void rememberConnections();

    std::optional<std::string> fName;           // asked for again on rejoining: the one the server last gave
    ConnectionKeepingDriver* fDriver = nullptr; // the current meter's; owned by it
    // Set on JACK's notification thread; release/acquire: what the driver recorded of its dead
    // client before reporting is seen by the owner that deletes it.
    std::atomic<bool> fServerGone{false};
    std::vector<Connection> fRemembered; // what the meter had when last looked at
    std::vector<Connection> fPending;    // remembered, not made again yet since rejoining
    Clock::time_point fNextTurn{};
};
