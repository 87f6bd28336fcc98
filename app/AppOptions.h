// The display's command line: client name, server, connections at start, peak hold, frame rate,
// speaker layout, and the remote views: web, OSC, and no window.
#pragma once

#include "cli/NetworkAddress.h"

#include <optional>
#include <string>
#include <vector>

struct AppOptions {
    std::optional<std::string> clientName; // none: the meter's own name, "peakwatch"
    std::optional<std::string> server;     // none: JACK's own choice
    std::optional<std::string> connect;    // a POSIX extended regular expression over port names
    double holdSeconds = 0.0;              // 0: no hold rings
    int framesPerSecond = 30;
    float overThresholdDb = 0.0f; // a level at or above it latches the speaker's over ring
    bool truePeak = false;        // overs and highest levels in true peak, between the samples
    unsigned windowWidth = 601;   // the starting size; the scene scales to fit it
    unsigned windowHeight = 451;
    bool fullscreen = false;
    std::optional<NetworkAddress> web;       // where the web view listens; none: no web view
    std::optional<NetworkAddress> osc;       // where the levels go over OSC; none: nowhere
    int webViewers = 32;                     // the web view's viewers at once
    std::vector<std::string> webAllowHosts;  // names the web view answers to besides the machine's own
    bool noWindow = false;                   // meter without a window, for the web view or OSC alone
    bool reconnect = false;                  // outlive the server: wait for it and rejoin, instead of exiting
    std::optional<std::string> layoutFile;   // none: the built-in dome
    std::optional<std::string> overLog;      // the file each excursion is appended to; none: no log
    bool webReadOnly = false;                // the web view refuses to clear latches
    std::optional<NetworkAddress> oscListen; // where /NAME/clear is received; none: not received
    bool verbose = false;                    // the physical ports and the meters' addresses at start
};

struct AppCommand {
    enum class Action { run, help, fail };
    // The status a bad command line ends the program with.
    static constexpr int kBadOptionStatus = 2;

    Action action = Action::run;
    AppOptions options;
    std::string message; // for fail: one line that names the offending option
};

inline constexpr double kLongestHoldSeconds = 60.0;
inline constexpr int kHighestFrameRate = 1000;
inline constexpr int kMostWebViewers = 256;
// Half the scene's size: smaller, the numbers cannot be read.
inline constexpr unsigned kSmallestWindowWidth = 301;
inline constexpr unsigned kSmallestWindowHeight = 226;
inline constexpr unsigned kLargestWindowSide = 16384;

// Reads the arguments after the program name.
AppCommand parseAppOptions(const std::vector<std::string>& arguments);

// The text --help prints.
const char* appUsage();
