// The meter's JACK driver, able to tell the connections its client has and to make a list of them
// again, so that they outlive a restart of the server.
#pragma once

#include "audio/jackaudio.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

class ConnectionKeepingDriver : public jackaudio {
public:
    using Connection = std::pair<std::string, std::string>; // full port names: source, destination

    // joinServer false: a driver that never opens a client, for a meter that waits for its server
    // without touching libjack, which may still be closing the last one.
    explicit ConnectionKeepingDriver(bool joinServer = true) : jackaudio(false), fJoinServer(joinServer) {}
    ~ConnectionKeepingDriver() override;
    ConnectionKeepingDriver(const ConnectionKeepingDriver&) = delete;
    ConnectionKeepingDriver& operator=(const ConnectionKeepingDriver&) = delete;

    bool init(const char* name, dsp* processor) override;

    // What the client is connected to now, under the names everyone else sees; empty once its
    // server is gone. Owner's thread only, as are the others.
    std::vector<Connection> connections();
    // Makes each connection; returns those that cannot be made yet (a port is not there).
    std::vector<Connection> connect(const std::vector<Connection>& wanted);
    // The server is gone without having said so; the client is handed over as the server's
    // notification would hand it over.
    void serverGoneUnannounced() {
        shutdown("the JACK server stopped running the meter's cycles and answers no more");
    }
    // After the server went: what closes every client this driver had of it, for the caller to
    // run apart (ClientCloser.h), so that destruction no longer does.
    std::function<void()> takeDeadClients();

private:
    bool fJoinServer;
    // PipeWire's JACK names the own ports of a client it renamed beside another of the same name
    // as that other's, and tells it none of their connections. A client without ports of its own
    // sees them as everyone else does: opened for a renamed client alone, else null.
    jack_client_t* fLooker = nullptr;

    jack_client_t* connectingClient() const;
};
