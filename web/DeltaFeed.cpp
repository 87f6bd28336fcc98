#include "web/DeltaFeed.h"

#include "live/LevelSnapshot.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <bitset>
#include <deque>
#include <utility>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;

// States kept to make a delta from: half a second of frames. A viewer further behind is sent the
// whole state, which is no larger than the delta that would bring it up to date.
constexpr std::size_t kRemembered = 16;

bool perChannel(const Json& member) {
    return member.is_array() && member.size() == LevelSnapshot::kMeters;
}

DeltaFeed::Message messageOf(const Json& json) {
    // Replacement instead of an exception: a client name is the user's bytes, and need not be UTF-8.
    return std::make_shared<const std::string>(json.dump(-1, ' ', false, Json::error_handler_t::replace));
}

// Member by member, so that each of the state's members is looked up once, not once a channel.
std::vector<std::size_t> changedChannels(const Json& from, const Json& to) {
    std::bitset<LevelSnapshot::kMeters> changed;
    for (const auto& [key, values] : to.items()) {
        const auto old = from.find(key);
        if (perChannel(values) && old != from.end() && perChannel(*old)) {
            for (std::size_t channel = 0; channel < LevelSnapshot::kMeters; ++channel) {
                changed[channel] = changed[channel] || (*old)[channel] != values[channel];
            }
        }
    }
    std::vector<std::size_t> channels;
    for (std::size_t channel = 0; channel < LevelSnapshot::kMeters; ++channel) {
        if (changed[channel]) {
            channels.push_back(channel);
        }
    }
    return channels;
}

// The state without the members that only say when it was taken.
Json withoutTiming(Json state, const std::vector<std::string>& timing) {
    for (const std::string& member : timing) {
        state.erase(member);
    }
    return state;
}

Json deltaOf(const Json& from, const Json& to, const std::vector<std::string>& timing) {
    const std::vector<std::size_t> channels = changedChannels(from, to);
    Json delta = {{"delta", channels}};
    for (const auto& [key, values] : to.items()) {
        const auto old = from.find(key);
        if (perChannel(values) && old != from.end() && perChannel(*old)) {
            Json picked = Json::array();
            for (std::size_t channel : channels) {
                picked.push_back(values[channel]);
            }
            delta[key] = std::move(picked);
        } else if (old == from.end() || *old != values ||
                   std::find(timing.begin(), timing.end(), key) != timing.end()) {
            delta[key] = values;
        }
    }
    return delta;
}

} // namespace

struct DeltaFeed::States {
    std::deque<std::pair<std::uint64_t, Json>> remembered; // the latest last
    Message whole;                                         // of the latest, once asked for
    std::vector<std::pair<std::uint64_t, Message>> deltas; // to the latest, by the state they start from
};

DeltaFeed::DeltaFeed(std::vector<std::string> timing)
    : fTiming(std::move(timing)), fStates(std::make_unique<States>()) {}

DeltaFeed::~DeltaFeed() = default;

bool DeltaFeed::publish(const std::string& state) {
    Json json = Json::parse(state);
    if (!fStates->remembered.empty() &&
        withoutTiming(fStates->remembered.back().second, fTiming) == withoutTiming(json, fTiming)) {
        return false;
    }
    fStates->remembered.emplace_back(++fLatest, std::move(json));
    if (fStates->remembered.size() > kRemembered) {
        fStates->remembered.pop_front();
    }
    fStates->whole.reset();
    fStates->deltas.clear();
    return true;
}

DeltaFeed::Message DeltaFeed::whole() {
    if (!fStates->whole && !fStates->remembered.empty()) {
        fStates->whole = messageOf(fStates->remembered.back().second);
    }
    return fStates->whole;
}

DeltaFeed::Step DeltaFeed::since(std::uint64_t from) {
    if (from == fLatest) {
        return {};
    }
    for (const auto& [number, delta] : fStates->deltas) {
        if (number == from) {
            return {delta, false};
        }
    }
    for (const auto& [number, state] : fStates->remembered) {
        if (number == from) {
            fStates->deltas.emplace_back(
                from, messageOf(deltaOf(state, fStates->remembered.back().second, fTiming)));
            return {fStates->deltas.back().second, false};
        }
    }
    return {whole(), true};
}

std::optional<DeltaFeed::Message> DeltaFeed::Cursor::next(DeltaFeed& feed,
                                                          std::chrono::steady_clock::time_point now,
                                                          std::chrono::steady_clock::duration wholeEvery) {
    if (upToDate(feed)) {
        return std::nullopt;
    }
    Step step;
    if (fShown == 0 || now - fLastWhole >= wholeEvery) {
        step = {feed.whole(), true};
    } else {
        step = feed.since(fShown);
    }
    fShown = feed.latest();
    if (step.whole) {
        fLastWhole = now;
    }
    return step.message;
}
