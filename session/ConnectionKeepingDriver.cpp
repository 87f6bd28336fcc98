#include "session/ConnectionKeepingDriver.h"

#include <cerrno>

std::vector<ConnectionKeepingDriver::Connection> ConnectionKeepingDriver::connections() {
    // Asked first: saving without a client says so on standard output each time.
    if (!fJackClient.load(std::memory_order_acquire) || !saveConnections()) {
        return {};
    }
    return {fSavedConnections.begin(), fSavedConnections.end()};
}

std::vector<ConnectionKeepingDriver::Connection>
ConnectionKeepingDriver::connect(const std::vector<Connection>& wanted) {
    jack_client_t* c = fJackClient.load(std::memory_order_acquire);
    if (!c) {
        return wanted;
    }
    std::vector<Connection> missing;
    for (const auto& [source, destination] : wanted) {
        const int result = jack_connect(c, source.c_str(), destination.c_str());
        if (result != 0 && result != EEXIST) {
            missing.emplace_back(source, destination);
        }
    }
    return missing;
}
