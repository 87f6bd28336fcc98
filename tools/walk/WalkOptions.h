// The walk's command line: what it plays, where, and how it reports a mistake.
#pragma once

#include "cli/JackNames.h"
#include "tools/walk/WalkOrder.h"

#include <optional>
#include <string>
#include <vector>

// The walk's JACK client name without --name.
inline constexpr const char* kWalkClientName = "domewalk";

struct WalkOptions {
    float levelDb = -12.0f;     // each burst's peak, dBFS
    double burstSeconds = 0.5;  // how long each speaker plays
    std::optional<int> channel; // one speaker, steadily, instead of a walk
    WalkOrder order = WalkOrder::channel;
    std::string target = kDefaultClientName; // out_N goes to TARGET:in_N, the meter's --name
    std::optional<std::string> ports;        // instead: out_N to the N-th input port matching it
    bool connect = true;
    std::string clientName = kWalkClientName;
    std::optional<std::string> server; // none: JACK's own choice
};

struct WalkCommand {
    enum class Action { run, help, fail };
    // The status a bad command line ends the program with.
    static constexpr int kBadOptionStatus = 2;

    Action action = Action::run;
    WalkOptions options;
    std::string message; // for fail: one line that names the offending option
};

// The longest burst: a burst is one buffer made before playing, so its length bounds the memory.
inline constexpr double kLongestBurstSeconds = 60.0;

// Reads the arguments after the program name, left to right; a later option overrides an earlier
// one, and the first mistake ends the reading. "--name value" and "--name=value" are the same.
WalkCommand parseWalkOptions(const std::vector<std::string>& arguments);

// The text --help prints.
const char* walkUsage();
