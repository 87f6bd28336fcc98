// The JSON texts the web view serves: the levels (page, /levels.json, WebSocket) and the layout.
#pragma once

#include "live/LevelSnapshot.h"
#include "web/ViewLayout.h"

#include <string>

// {"client", "running", "levels" (dB, one decimal), "overs"}, and what the page draws besides:
// "bands", "held", "highest" and "highest_unit", "dB" for sample peaks or "dBTP" for true peaks.
std::string levelsJson(const std::string& clientName, const LevelSnapshot& snapshot);

// {"width", "height", "speakers": [{"channel", "label", "x", "y"}, ...]}.
std::string layoutJson(const ViewLayout& layout);
