// The over record and the level history as the web view serves them.
#pragma once

#include "live/LevelHistory.h"
#include "live/OverRecord.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

// {"unit", "overs": [{"channel", "label", "count", "highest", "first", "last", "latched"}, ...]}:
// every speaker that went over, the most recent first; times in local ISO 8601; the unit "dBTP"
// when the levels are true peaks, else "dB".
std::string oversJson(const OverRecord& record, const std::array<std::string, 64>& labels, bool truePeak);

// {"channel", "step_ms", "levels": [...]}, oldest first, null where nothing was read.
std::string historyJson(int channel, const LevelHistory::Levels& levels);

// What POST /overs/clear asks: every channel (an empty body), one (-1 for every channel), or
// nothing it understands.
std::optional<int> clearedChannel(std::string_view body);
