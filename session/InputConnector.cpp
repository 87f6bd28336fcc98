/*
 * Opens a short-lived JACK client, lists the matching output ports, wires them one by one and
 * turns the outcome into a single line of text. Every failure comes back in that text too, so
 * callers get no separate error code. The port list and the client are released on each return
 * path, and the connections outlast the client that made them.
 */
#include "session/InputConnector.h"

#include "cli/JackNames.h"

#include <jack/jack.h>

#include <cerrno>
#include <memory>
#include <vector>

namespace {

struct ClientCloser {
    void operator()(jack_client_t* client) const { jack_client_close(client); }
};

struct PortListFree {
    void operator()(const char** ports) const { jack_free(ports); }
};

} // namespace

std::string connectMatchingOutputs(const std::string& pattern, const std::string& client, int inputs) {
    // A client of its own for the patching, like any patchbay: the meter's driver keeps its one job.
    const std::string name = patchbayClientName(client, "-connect");
    jack_status_t status{};
    const std::unique_ptr<jack_client_t, ClientCloser> patchbay(
        jack_client_open(name.c_str(), JackNoStartServer, &status));
    if (!patchbay) {
        return (status & JackServerFailed) != 0
                   ? "--connect: cannot reach the JACK server"
                   : "--connect: the JACK server refused a client named '" + name + "' for the connections";
    }
    // Null when nothing matches, which the loop below accepts; declared after the client, so it is
    // freed before the client closes.
    const std::unique_ptr<const char*, PortListFree> ports(
        jack_get_ports(patchbay.get(), pattern.c_str(), JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput));
    const std::string own = client + ":";
    std::vector<std::string> sources;
    for (const char** port = ports.get(); port && *port; ++port) {
        // The colon in the prefix matters: for client "meter", "meter:out_0" is dropped but
        // "meter2:out_0" stays.
        if (std::string(*port).rfind(own, 0) != 0) {
            sources.emplace_back(*port);
        }
    }
    if (sources.empty()) {
        return "--connect: no output port matches '" + pattern + "'";
    }
    int connected = 0;
    std::string failures;
    // One index picks both ends, so a source that fails leaves its input unconnected and the next
    // source still takes the next input.
    for (std::size_t i = 0; i < sources.size() && static_cast<int>(i) < inputs; ++i) {
        const std::string destination = own + "in_" + std::to_string(i);
        const int result = jack_connect(patchbay.get(), sources[i].c_str(), destination.c_str());
        // EEXIST means the two ports were connected already, which counts as success.
        if (result == 0 || result == EEXIST) {
            ++connected;
        } else {
            failures += ", not " + sources[i];
        }
    }
    std::string line = "connected " + std::to_string(connected) + " port" + (connected == 1 ? "" : "s") +
                       " matching '" + pattern + "' to " + own + "in_0";
    if (connected > 1) {
        line += "..in_" + std::to_string(connected - 1);
    }
    // With 5 sources and 2 inputs, this reports 3 more.
    if (sources.size() > static_cast<std::size_t>(inputs)) {
        line += " (" + std::to_string(sources.size() - static_cast<std::size_t>(inputs)) +
                " more left unconnected)";
    }
    return line + failures;
}
