// The JSON texts the web view serves: the levels (page, /levels.json, WebSocket) and the layout.
#pragma once

#include "live/LevelSnapshot.h"
#include "web/ViewLayout.h"

#include <string>

// {"client", "running", "levels" (dB, one decimal), "overs"}, and what the page draws besides:
// "bands", "held" and "highest", and "record", which changes whenever /overs.json does.
std::string levelsJson(const std::string& clientName, const LevelSnapshot& snapshot);

// {"width", "height", "speakers": [{"channel", "label", "x", "y"}, ...]}.
std::string layoutJson(const ViewLayout& layout);
