/*
 * Turns the over record and a level history into JSON text, and reads the channel out of a clear
 * request's body. Both writers use ordered objects, so keys come out as written here, and share
 * one rounding and one dump.
 */
#include "web/OverJson.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

namespace {

double tenths(float db) {
    return std::round(static_cast<double>(db) * 10.0) / 10.0;
}

std::string dumped(const nlohmann::ordered_json& object) {
    // Replacement instead of an exception: a label is the layout file's bytes.
    return object.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

} // namespace

std::string oversJson(const OverRecord& record, const std::array<std::string, 64>& labels, bool truePeak) {
    std::vector<std::size_t> order(record.size());
    std::iota(order.begin(), order.end(), 0);
    // With no speaker over, the list is empty and "overs" is written as [].
    std::erase_if(order, [&record](std::size_t n) { return record[n].count == 0; });
    // Most recent first; a tie (one reading over on two speakers) in channel order.
    std::stable_sort(order.begin(), order.end(),
                     [&record](std::size_t a, std::size_t b) { return record[a].last > record[b].last; });
    nlohmann::ordered_json overs = nlohmann::ordered_json::array();
    for (std::size_t n : order) {
        const SpeakerOvers& s = record[n];
        overs.push_back({{"channel", n},
                         {"label", labels[n]},
                         {"count", s.count},
                         {"highest", tenths(s.highest)},
                         {"first", isoLocalTime(s.first)},
                         {"last", isoLocalTime(s.last)},
                         {"latched", s.latched}});
    }
    return dumped({{"unit", truePeak ? "dBTP" : "dB"}, {"overs", overs}});
}

std::string historyJson(int channel, const LevelHistory::Levels& levels) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (float level : levels) {
        if (std::isnan(level)) {
            list.push_back(nullptr);
        } else {
            list.push_back(tenths(level));
        }
    }
    return dumped({{"channel", channel}, {"step_ms", LevelHistory::kStep.count()}, {"levels", list}});
}

std::optional<int> clearedChannel(std::string_view body) {
    if (body.empty()) {
        return -1;
    }
    // The false turns parse exceptions off: malformed text gives a discarded value, which is no
    // object and fails the next test.
    const nlohmann::json parsed = nlohmann::json::parse(body, nullptr, false);
    // contains() must come before the lookup, since operator[] on a const object requires the key
    // to exist. A channel of 5.0 is a float and is refused.
    if (!parsed.is_object() || parsed.size() != 1 || !parsed.contains("channel") ||
        !parsed["channel"].is_number_integer()) {
        return std::nullopt;
    }
    const auto channel = parsed["channel"].get<long long>();
    // Checked before narrowing: 4294967301 cast to int first would pass as 5. An explicit -1 is
    // refused too, so only an empty body means every channel.
    if (channel < 0 || channel > 63) {
        return std::nullopt;
    }
    return static_cast<int>(channel);
}
