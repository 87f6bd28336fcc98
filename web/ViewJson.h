// The JSON texts the web view serves: the levels (page, /levels.json, WebSocket) and the layout.
#pragma once

#include "live/LevelSnapshot.h"
#include "web/ViewLayout.h"

#include <chrono>
#include <optional>
#include <string>

// {"client", "running", "levels" (dB, one decimal), "overs"}, and what the page draws besides:
// "bands", "held", "highest" and "highest_unit", "dB" for sample peaks or "dBTP" for true peaks;
// "age": how old the snapshot is in seconds (null before the first); "record", which changes
// whenever /overs.json does.
std::string levelsJson(const std::string& clientName, const LevelSnapshot& snapshot,
                       std::optional<std::chrono::steady_clock::duration> age);

// {"width", "height", "speakers": [{"channel", "label", "x", "y"}, ...]}.
std::string layoutJson(const ViewLayout& layout);
