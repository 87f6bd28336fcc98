// domeGauge64-walk: pink noise bursts into one of 64 JACK outputs at a time, to check a dome's
// meter speaker by speaker. See walkUsage() for the options.
#include "cli/JackNames.h"
#include "cli/StopSignals.h"
#include "layout/LayoutFileReader.h"
#include "tools/walk/ConnectionReport.h"
#include "tools/walk/KeyTerminal.h"
#include "tools/walk/SpeakerWalk.h"
#include "tools/walk/StepKeys.h"
#include "tools/walk/WalkOptions.h"
#include "tools/walk/WalkOrder.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr double kConnectSeconds = 5.0;
constexpr int kPollMs = 50;

std::vector<WalkSpeaker> speakersOf(const WalkOptions& options, const SpeakerLayout* layout) {
    if (options.channel) {
        return {{*options.channel, *options.channel}};
    }
    return walkSpeakers(options.order, layout);
}

std::string describe(const WalkOptions& options) {
    char line[160];
    if (options.channel) {
        std::snprintf(line, sizeof line, "playing pink noise at %.1f dBFS steadily into out_%d",
                      static_cast<double>(options.levelDb), *options.channel);
    } else if (options.step) {
        std::snprintf(line, sizeof line,
                      "playing pink noise at %.1f dBFS, one speaker at a time in %s order: Enter or Space "
                      "next, Backspace previous, a number and Enter that speaker, q quits",
                      static_cast<double>(options.levelDb),
                      options.order == WalkOrder::ring ? "ring" : "channel");
    } else {
        std::snprintf(line, sizeof line, "playing pink noise at %.1f dBFS, %.3g s per speaker, in %s order",
                      static_cast<double>(options.levelDb), options.burstSeconds,
                      options.order == WalkOrder::ring ? "ring" : "channel");
    }
    return line;
}

void sayNow(const WalkSpeaker& speaker) {
    std::cout << "now: speaker " << speaker.label << " (out_" << speaker.output << ")" << std::endl;
}

// Connects while the targets start up; false when a stop signal came first. With both a pattern
// and a target, each output goes to both.
bool connectOutputs(SpeakerWalk& walk, const WalkOptions& options, StopSignals& signals) {
    const bool toTarget = !options.ports || options.targetGiven;
    std::bitset<SpeakerWalk::kOutputs> toTargetDone;
    std::bitset<SpeakerWalk::kOutputs> toPortsDone;
    std::vector<std::string> destinations;
    bool targetSettled = !toTarget;
    bool portsSettled = !options.ports;
    const auto attempt = [&] {
        targetSettled = targetSettled || walk.tryConnect(options.target, toTargetDone);
        portsSettled = portsSettled || walk.tryConnectMatching(*options.ports, toPortsDone, destinations);
        return targetSettled && portsSettled;
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(kConnectSeconds);
    while (!attempt() && std::chrono::steady_clock::now() < deadline) {
        if (signals.wait(kPollMs)) {
            return false;
        }
    }
    if (toTarget) {
        std::cout << connectionReport(walk.name(), options.target, toTargetDone) << std::endl;
    }
    if (options.ports) {
        std::cout << matchingPortsReport(walk.name(), *options.ports, destinations, toPortsDone) << std::endl;
        if (const std::string unmatched = unmatchedOutputsReport(*options.ports, destinations.size());
            !unmatched.empty()) {
            std::cout << unmatched << std::endl;
        }
    }
    return true;
}

// The automatic walk: plays until a stop signal; with --verbose says each speaker it moves to.
int walkOn(SpeakerWalk& walk, const std::vector<WalkSpeaker>& speakers, bool verbose, StopSignals& signals) {
    std::uint64_t said = 0;
    if (verbose) {
        sayNow(speakers.front());
    }
    while (!signals.wait(kPollMs)) {
        if (walk.shutDown()) {
            std::cerr << "domeGauge64-walk: the JACK server shut the client down" << std::endl;
            return 1;
        }
        walk.refreshBurst();
        for (const std::uint64_t taken = walk.stepsTaken(); verbose && said < taken;) {
            sayNow(speakers[++said % speakers.size()]);
        }
    }
    return 0;
}

// The stepped walk: one speaker steadily until a key moves it, a stop signal, q, or the end of
// standard input.
int stepThrough(SpeakerWalk& walk, const std::vector<WalkSpeaker>& speakers, StopSignals& signals) {
    KeyTerminal terminal;
    StepKeys keys;
    const int count = static_cast<int>(speakers.size());
    int step = 0;
    walk.hold(step);
    sayNow(speakers.front());
    std::string bytes;
    while (!signals.wait(0)) {
        if (walk.shutDown()) {
            std::cerr << "domeGauge64-walk: the JACK server shut the client down" << std::endl;
            return 1;
        }
        walk.refreshBurst();
        if (!terminal.read(kPollMs, bytes)) {
            return 0;
        }
        for (const char byte : bytes) {
            const StepCommand command = keys.take(byte);
            int next = step;
            switch (command.kind) {
            case StepCommand::Kind::none:
                continue;
            case StepCommand::Kind::quit:
                return 0;
            case StepCommand::Kind::next:
                next = (step + 1) % count;
                break;
            case StepCommand::Kind::previous:
                next = (step + count - 1) % count;
                break;
            case StepCommand::Kind::jump: {
                const auto found = std::find_if(speakers.begin(), speakers.end(), [&](const WalkSpeaker& s) {
                    return s.label == command.number;
                });
                if (found == speakers.end()) {
                    std::cout << "no speaker " << command.number << "; still speaker " << speakers[step].label
                              << std::endl;
                    continue;
                }
                next = static_cast<int>(found - speakers.begin());
                break;
            }
            }
            step = next;
            walk.hold(step);
            sayNow(speakers[static_cast<std::size_t>(step)]);
        }
    }
    return 0;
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

    std::optional<SpeakerLayout> layout;
    if (options.layoutFile) {
        LayoutReading reading = readLayoutFile(*options.layoutFile);
        if (!reading.layout) {
            std::cerr << "domeGauge64-walk: --layout: " << reading.refusal << std::endl;
            return WalkCommand::kBadOptionStatus;
        }
        layout = std::move(reading.layout);
    }
    const std::vector<WalkSpeaker> speakers = speakersOf(options, layout ? &*layout : nullptr);
    if (speakers.empty()) {
        std::cerr << "domeGauge64-walk: --layout: " << *options.layoutFile << " has no real speaker"
                  << std::endl;
        return WalkCommand::kBadOptionStatus;
    }

    if (const auto problem = options.server ? std::nullopt : environmentServerProblem()) {
        std::cerr << "domeGauge64-walk: " << *problem << std::endl;
        return 1;
    }

    StopSignals signals; // before JACK starts its threads, so that they inherit the blocked signals
    signals.deferStops();
    SpeakerWalk walk;
    if (!walk.open(options.clientName, options.server.value_or(""))) {
        std::cerr << "domeGauge64-walk: cannot open the JACK client " << options.clientName
                  << " (is the server running? is the name taken?)" << std::endl;
        return 1;
    }
    std::vector<int> outputs;
    for (const WalkSpeaker& speaker : speakers) {
        outputs.push_back(speaker.output);
    }
    walk.setWalk(outputs, std::pow(10.0f, options.levelDb / 20.0f), options.burstSeconds);
    if (options.step) {
        walk.hold(0); // before activation, so that not even one burst plays out of turn
    }
    if (!walk.activate()) {
        std::cerr << "domeGauge64-walk: cannot activate the JACK client" << std::endl;
        return 1;
    }
    std::cout << describe(options) << std::endl;
    if (options.connect) {
        if (!connectOutputs(walk, options, signals)) {
            return 0;
        }
    } else {
        std::cout << "not connected (--no-connect)" << std::endl;
    }
    return options.step ? stepThrough(walk, speakers, signals)
                        : walkOn(walk, speakers, options.verbose, signals);
}
