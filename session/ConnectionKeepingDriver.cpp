/*
 * Lists and remakes the connections of a JACK client whose visible name may differ from the one
 * JACK gives for it. init compares the two and, where they differ, opens a second client, fLooker,
 * through which connections looks up the ports and connect joins them. Without fLooker, the base
 * class's saving and the audio client itself do that work. Both the destructor and takeDeadClients
 * give up fLooker, whichever comes first.
 */
#include "session/ConnectionKeepingDriver.h"

#include "cli/JackNames.h"

#include <cerrno>
#include <utility>

ConnectionKeepingDriver::~ConnectionKeepingDriver() {
    if (fLooker) {
        jack_client_close(fLooker);
    }
}

bool ConnectionKeepingDriver::init(const char* name, dsp* processor) {
    if (!fJoinServer || !jackaudio::init(name, processor)) {
        return false;
    }
    jack_client_t* c = fJackClient.load(std::memory_order_acquire);
    const std::string visible = getClientName();
    if (c && visible != jack_get_client_name(c)) {
        // Without it, the connections it had would be lost on a rejoin.
        fLooker =
            jack_client_open(patchbayClientName(visible, "-connections").c_str(), JackNoStartServer, nullptr);
    }
    return true;
}

std::vector<ConnectionKeepingDriver::Connection> ConnectionKeepingDriver::connections() {
    // Asked first: saving without a client says so on standard output each time.
    if (!fJackClient.load(std::memory_order_acquire)) {
        return {};
    }
    if (!fLooker) {
        return saveConnections() ? std::vector<Connection>(fSavedConnections.begin(), fSavedConnections.end())
                                 : std::vector<Connection>{};
    }
    std::vector<Connection> found;
    const std::string own = std::string(getClientName()) + ":";
    // Pairs are source first, destination second, the order connect expects: an input port of this
    // client goes second, an output port first.
    const auto collect = [&](const std::vector<jack_port_t*>& ports, bool ownIsSource) {
        for (jack_port_t* port : ports) {
            const std::string name = own + jack_port_short_name(port);
            jack_port_t* seen = jack_port_by_name(fLooker, name.c_str());
            const char** peers = seen ? jack_port_get_all_connections(fLooker, seen) : nullptr;
            // JACK gives null for a port without connections, otherwise a null-terminated array
            // that the caller must release with jack_free.
            if (!peers) {
                continue;
            }
            for (const char** peer = peers; *peer; ++peer) {
                if (ownIsSource) {
                    found.emplace_back(name, *peer);
                } else {
                    found.emplace_back(*peer, name);
                }
            }
            jack_free(peers);
        }
    };
    collect(fInPorts, false);
    collect(fOutPorts, true);
    return found;
}

jack_client_t* ConnectionKeepingDriver::connectingClient() const {
    // A renamed client cannot name its own ports by the names the connections carry.
    jack_client_t* c = fJackClient.load(std::memory_order_acquire);
    return c && fLooker ? fLooker : c;
}

std::vector<ConnectionKeepingDriver::Connection>
ConnectionKeepingDriver::connect(const std::vector<Connection>& wanted) {
    jack_client_t* c = connectingClient();
    if (!c) {
        return wanted;
    }
    std::vector<Connection> missing;
    for (const auto& [source, destination] : wanted) {
        const int result = jack_connect(c, source.c_str(), destination.c_str());
        // EEXIST means the two ports are already connected, which is what was wanted; other
        // failures go back to the caller.
        if (result != 0 && result != EEXIST) {
            missing.emplace_back(source, destination);
        }
    }
    return missing;
}

std::function<void()> ConnectionKeepingDriver::takeDeadClients() {
    jack_client_t* dead = takeDeadClient();
    // Emptied here so that the destructor does not close the same client again. The returned
    // function holds copies of both pointers and does not use this object, so it can run later.
    jack_client_t* looker = std::exchange(fLooker, nullptr);
    return [dead, looker] {
        for (jack_client_t* client : {dead, looker}) {
            if (client) {
                jack_client_close(client);
            }
        }
    };
}
