// The meter's JACK driver, able to tell the connections its client has and to make a list of them
// again, so that they outlive a restart of the server.
#pragma once

#include "audio/jackaudio.h"

#include <string>
#include <utility>
#include <vector>

class ConnectionKeepingDriver : public jackaudio {
public:
    using Connection = std::pair<std::string, std::string>; // full port names: source, destination

    // joinServer false: a driver that never opens a client, for a meter that waits for its server
    // without touching libjack, which may still be closing the last one.
    explicit ConnectionKeepingDriver(bool joinServer = true) : jackaudio(false), fJoinServer(joinServer) {}

    bool init(const char* name, dsp* processor) override {
        return fJoinServer && jackaudio::init(name, processor);
    }

    // What the client is connected to now; empty once its server is gone. Owner's thread only.
    std::vector<Connection> connections();
    // Makes each connection; returns those that cannot be made yet (a port is not there).
    std::vector<Connection> connect(const std::vector<Connection>& wanted);
    // Owner's thread: the server is gone without having said so; the client is handed over as
    // the server's notification would hand it over.
    void serverGoneUnannounced() {
        shutdown("the JACK server stopped running the meter's cycles and answers no more");
    }

private:
    bool fJoinServer;
};
