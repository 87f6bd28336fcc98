#include "web/ViewJson.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace {

// One decimal, as the readouts show it; a level that is no number (a meter not yet read) is null.
nlohmann::ordered_json decibels(const std::array<float, LevelSnapshot::kMeters>& levels) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (float level : levels) {
        if (std::isfinite(level)) {
            list.push_back(std::round(static_cast<double>(level) * 10.0) / 10.0);
        } else {
            list.push_back(nullptr);
        }
    }
    return list;
}

} // namespace

std::string levelsJson(const std::string& clientName, const LevelSnapshot& snapshot,
                       std::optional<std::chrono::steady_clock::duration> age) {
    nlohmann::ordered_json seconds = nullptr;
    if (age) {
        seconds = std::round(std::chrono::duration<double>(*age).count() * 1000.0) / 1000.0;
    }
    const nlohmann::ordered_json object = {
        {"client", clientName},
        {"running", snapshot.running},
        {"levels", decibels(snapshot.levels)},
        {"overs", snapshot.overs},
        {"bands", snapshot.bands},
        {"held", snapshot.held},
        {"highest", decibels(snapshot.highest)},
        {"highest_unit", snapshot.truePeak ? "dBTP" : "dB"},
        {"age", seconds},
        {"record", snapshot.recordChanges},
    };
    // Replacement instead of an exception: a client name is the user's bytes, and need not be UTF-8.
    return object.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::string layoutJson(const ViewLayout& layout) {
    nlohmann::ordered_json speakers = nlohmann::ordered_json::array();
    for (const ViewSpeaker& speaker : layout.speakers) {
        speakers.push_back(
            {{"channel", speaker.channel}, {"label", speaker.label}, {"x", speaker.x}, {"y", speaker.y}});
    }
    const nlohmann::ordered_json object = {
        {"width", layout.width}, {"height", layout.height}, {"speakers", speakers}};
    return object.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}
