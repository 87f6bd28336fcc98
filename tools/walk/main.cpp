// domeGauge64-walk: pink noise bursts into one of 64 JACK outputs at a time, to check a dome's
// meter speaker by speaker. See walkUsage() for the options.
#include "cli/JackNames.h"
#include "cli/StopSignals.h"
#include "tools/walk/ConnectionReport.h"
#include "tools/walk/SpeakerWalk.h"
#include "tools/walk/WalkOptions.h"
#include "tools/walk/WalkOrder.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

namespace {

// How long connectOutputs keeps retrying before it reports what it has and lets the walk go on.
constexpr double kConnectSeconds = 5.0;
// Both the pause between connection attempts and that between burst refreshes; each is spent
// waiting for a stop signal.
constexpr int kPollMs = 50;

// A chosen channel takes precedence over the order. The braces make a vector holding that one
// number, so channel 7 gives {7}, not seven entries.
std::vector<int> sequenceOf(const WalkOptions& options) {
    if (options.channel) {
        return {*options.channel};
    }
    const auto order = walkOrder(options.order);
    return {order.begin(), order.end()};
}

std::string describe(const WalkOptions& options) {
    char line[160];
    if (options.channel) {
        std::snprintf(line, sizeof line, "playing pink noise at %.1f dBFS steadily into out_%d",
                      static_cast<double>(options.levelDb), *options.channel);
    } else {
        std::snprintf(line, sizeof line, "playing pink noise at %.1f dBFS, %.3g s per speaker, in %s order",
                      static_cast<double>(options.levelDb), options.burstSeconds,
                      options.order == WalkOrder::ring ? "ring" : "channel");
    }
    return line;
}

// Connects while the target starts up; false when a stop signal came first.
bool connectOutputs(SpeakerWalk& walk, const WalkOptions& options, StopSignals& signals) {
    // Kept outside the lambda, so that all attempts work on the same set and the report below sees
    // the outcome.
    std::bitset<SpeakerWalk::kOutputs> connected;
    std::vector<std::string> destinations;
    const auto attempt = [&] {
        return options.ports ? walk.tryConnectMatching(*options.ports, connected, destinations)
                             : walk.tryConnect(options.target, connected);
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(kConnectSeconds);
    // The attempt comes before the clock is looked at, so at least one is made. Running out of
    // time is no failure: the report tells what was connected, and the walk plays on.
    while (!attempt() && std::chrono::steady_clock::now() < deadline) {
        if (signals.wait(kPollMs)) {
            return false;
        }
    }
    std::cout << (options.ports ? matchingPortsReport(walk.name(), *options.ports, destinations, connected)
                                : connectionReport(walk.name(), options.target, connected))
              << std::endl;
    return true;
}

} // namespace

int main(int argc, char** argv) {
    const WalkCommand command = parseWalkOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (command.action == WalkCommand::Action::help) {
        std::cout << walkUsage();
        return 0;
    }
    if (command.action == WalkCommand::Action::fail) {
        std::cerr << "domeGauge64-walk: " << command.message << " (see --help)" << std::endl;
        return WalkCommand::kBadOptionStatus;
    }
    const WalkOptions& options = command.options;

    // The environment matters only when no server was named in the options; a named one skips this
    // check.
    if (const auto problem = options.server ? std::nullopt : environmentServerProblem()) {
        std::cerr << "domeGauge64-walk: " << *problem << std::endl;
        return 1;
    }

    StopSignals signals; // before JACK starts its threads, so that they inherit the blocked signals
    signals.deferStops();
    // Declared after the signals, so every return from here on destroys the walk first, while they
    // still exist.
    SpeakerWalk walk;
    if (!walk.open(options.clientName, options.server.value_or(""))) {
        std::cerr << "domeGauge64-walk: cannot open the JACK client " << options.clientName
                  << " (is the server running? is the name taken?)" << std::endl;
        return 1;
    }
    // Set before activation, since JACK may call for audio as soon as the client is active. The
    // level becomes a linear amplitude: -20 dBFS gives 10^(-20/20) = 0.1, and 0 dBFS gives 1.
    walk.setWalk(sequenceOf(options), std::pow(10.0f, options.levelDb / 20.0f), options.burstSeconds);
    if (!walk.activate()) {
        std::cerr << "domeGauge64-walk: cannot activate the JACK client" << std::endl;
        return 1;
    }
    std::cout << describe(options) << std::endl;
    // This has to follow activate(), because JACK connects the ports of active clients only.
    if (options.connect) {
        if (!connectOutputs(walk, options, signals)) {
            // A stop during connecting was asked for, so it ends with status 0 like a stop during
            // the walk.
            return 0;
        }
    } else {
        std::cout << "not connected (--no-connect)" << std::endl;
    }
    // Each pass waits for a stop first, so a stop ends the program with 0 even if the server went
    // away during that same wait; otherwise a shutdown ends it with 1.
    while (!signals.wait(kPollMs)) {
        if (walk.shutDown()) {
            std::cerr << "domeGauge64-walk: the JACK server shut the client down" << std::endl;
            return 1;
        }
        walk.refreshBurst();
    }
    return 0;
}
