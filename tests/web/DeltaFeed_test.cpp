// The viewers' feed: whole states and the deltas between them, as a viewer applies them.
#include "web/DeltaFeed.h"

#include "web/ViewJson.h"
#include "web/WebContent.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <random>
#include <thread>
#include <vector>

namespace {

using Json = nlohmann::json;
using Clock = std::chrono::steady_clock;
constexpr auto kWholeEvery = std::chrono::seconds(2);

LevelSnapshot quietDome() {
    LevelSnapshot snapshot;
    snapshot.running = true;
    snapshot.levels.fill(-70.0f);
    snapshot.highest.fill(-70.0f);
    snapshot.bands.fill(1);
    return snapshot;
}

std::string stateOf(const LevelSnapshot& snapshot, Clock::duration age = std::chrono::milliseconds(4)) {
    return levelsJson("peakwatch", snapshot, age);
}

// What a viewer holds after a message, by the rule the page follows.
void apply(Json& state, const std::string& text) {
    const Json message = Json::parse(text);
    if (!message.contains("delta")) {
        state = message;
        return;
    }
    for (const auto& [key, value] : message.items()) {
        if (key == "delta") {
            continue;
        }
        if (state[key].is_array() && state[key].size() == LevelSnapshot::kMeters) {
            ASSERT_EQ(value.size(), message["delta"].size()) << key;
            for (std::size_t n = 0; n < value.size(); ++n) {
                state[key][message["delta"][n].get<std::size_t>()] = value[n];
            }
        } else {
            state[key] = value;
        }
    }
}

struct ChangeCase {
    const char* what;
    std::function<void(LevelSnapshot&)> change;
    std::vector<int> channels; // in the delta
    bool published;            // false: nothing a viewer is shown changed
    const char* alsoCarried;   // a member besides the per-channel ones and the age, or nullptr
    Clock::duration age = std::chrono::milliseconds(4);
};

TEST(DeltaFeed, ADeltaCarriesTheChangedChannelsAloneAndWhatElseChanged) {
    const std::vector<ChangeCase> cases = {
        {"one level", [](LevelSnapshot& s) { s.levels[5] = -6.02f; }, {5}, true, nullptr},
        {"a level and another's latch, in channel order",
         [](LevelSnapshot& s) {
             s.overs[63] = 1;
             s.levels[0] = -20.0f;
         },
         {0, 63},
         true,
         nullptr},
        {"a hold ring", [](LevelSnapshot& s) { s.held[17] = 4; }, {17}, true, nullptr},
        {"less than the decimal shown", [](LevelSnapshot& s) { s.levels[5] = -70.01f; }, {}, false, nullptr},
        {"the audio stopped", [](LevelSnapshot& s) { s.running = false; }, {}, true, "running"},
        {"only older", [](LevelSnapshot&) {}, {}, false, nullptr, std::chrono::milliseconds(900)},
        {"older, and a level",
         [](LevelSnapshot& s) { s.levels[9] = -30.0f; },
         {9},
         true,
         nullptr,
         std::chrono::milliseconds(20)},
    };
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.what);
        DeltaFeed feed({"age"});
        ASSERT_TRUE(feed.publish(stateOf(quietDome())));
        LevelSnapshot changed = quietDome();
        c.change(changed);
        EXPECT_EQ(feed.publish(stateOf(changed, c.age)), c.published);
        if (!c.published) {
            EXPECT_EQ(feed.latest(), 1u);
            EXPECT_EQ(feed.since(1).message, nullptr);
            continue;
        }
        const DeltaFeed::Step step = feed.since(1);
        ASSERT_FALSE(step.whole);
        const Json delta = Json::parse(*step.message);
        EXPECT_EQ(delta["delta"], Json(c.channels));
        for (const char* member : {"levels", "highest", "bands", "held", "overs"}) {
            EXPECT_EQ(delta[member].size(), c.channels.size()) << member;
        }
        EXPECT_EQ(delta.contains("client"), false);
        EXPECT_EQ(delta.contains("running"), c.alsoCarried != nullptr);
        // Every message says how old its state is.
        EXPECT_EQ(delta["age"], std::chrono::duration<double>(c.age).count());
        Json state = Json::parse(stateOf(quietDome()));
        apply(state, *step.message);
        EXPECT_EQ(state, Json::parse(stateOf(changed, c.age)));
    }
}

// A session of random changes, followed by a viewer that takes every state, one that takes every
// fifth (its deltas span the states it skipped) and one that takes every twentieth (further behind
// than the feed remembers): each holds the latest state after every message it takes.
TEST(DeltaFeed, ViewersOfAnyPaceHoldTheLatestStateAndViewersInStepShareOneMessage) {
    DeltaFeed feed;
    std::mt19937 random(34);
    std::uniform_int_distribution<std::size_t> channel(0, LevelSnapshot::kMeters - 1);
    std::uniform_int_distribution<int> band(0, 7);
    LevelSnapshot snapshot = quietDome();
    struct Viewer {
        int every;
        DeltaFeed::Cursor cursor;
        Json state;
        int wholes = 0;
        int deltas = 0;
    };
    std::vector<Viewer> viewers = {{1, {}, {}}, {1, {}, {}}, {5, {}, {}}, {20, {}, {}}};
    Clock::time_point now{};
    for (int step = 1; step <= 400; ++step) {
        now += std::chrono::milliseconds(34);
        for (int n = 0; n < 3; ++n) {
            const std::size_t c = channel(random);
            snapshot.levels[c] = -70.0f + static_cast<float>(random() % 800) / 10.0f;
            snapshot.bands[c] = band(random);
        }
        snapshot.overs[channel(random)] += step % 7 == 0 ? 1 : 0;
        ASSERT_TRUE(feed.publish(stateOf(snapshot)));
        const Json latest = Json::parse(*feed.whole());
        std::vector<DeltaFeed::Message> sent;
        for (Viewer& viewer : viewers) {
            if (step % viewer.every != 0) {
                continue;
            }
            const auto message = viewer.cursor.next(feed, now, kWholeEvery);
            ASSERT_TRUE(message);
            (Json::parse(**message).contains("delta") ? viewer.deltas : viewer.wholes) += 1;
            apply(viewer.state, **message);
            ASSERT_EQ(viewer.state, latest) << "step " << step << ", a viewer taking every " << viewer.every;
            EXPECT_FALSE(viewer.cursor.next(feed, now, kWholeEvery)) << "nothing new: nothing to send";
            sent.push_back(*message);
        }
        if (step % 20 == 0) {
            // The two viewers in step were sent the very same message.
            EXPECT_EQ(sent[0], sent[1]);
        }
    }
    // 400 frames of 34 ms: a whole state first and then one every 2 s, the rest deltas; the
    // slowest viewer is always too far behind for a delta.
    EXPECT_EQ(viewers[0].wholes, 1 + 6);
    EXPECT_EQ(viewers[0].deltas, 400 - 7);
    EXPECT_EQ(viewers[2].wholes, 1 + 6);
    EXPECT_EQ(viewers[3].deltas, 0);
}

// A reading loop that stops publishing (stuck, or a server gone unnoticed) must not leave viewers
// watching its last levels as live: the frames the network thread makes from the exchange say it.
TEST(DeltaFeed, AViewerIsToldNotRunningOnceNothingWasPublishedForASecond) {
    SnapshotExchange exchange;
    const WebContent content("peakwatch", ViewLayout{}, exchange);
    DeltaFeed feed({"age"});
    DeltaFeed::Cursor viewer;
    LevelSnapshot seen;
    const auto frame = [&]() -> std::optional<Json> {
        const auto changed = content.changedLevels(seen);
        if (changed) {
            feed.publish(*changed);
        }
        const auto message = viewer.next(feed, Clock::now(), kWholeEvery);
        return message ? std::optional<Json>(Json::parse(**message)) : std::nullopt;
    };

    ASSERT_TRUE(exchange.offer(quietDome()));
    const auto first = frame();
    ASSERT_TRUE(first.has_value());
    EXPECT_TRUE(first->at("running").get<bool>());
    EXPECT_FALSE(frame().has_value()) << "nothing changed, nothing sent";

    std::this_thread::sleep_for(SnapshotExchange::kStaleAfter + std::chrono::milliseconds(100));
    const auto stale = frame();
    ASSERT_TRUE(stale.has_value()) << "the viewer was never told";
    EXPECT_FALSE(stale->at("running").get<bool>()) << stale->dump();
    EXPECT_GT(stale->at("age").get<double>(), 1.0) << stale->dump();
    EXPECT_FALSE(frame().has_value()) << "told once, not at every look";

    ASSERT_TRUE(exchange.offer(quietDome()));
    const auto back = frame();
    ASSERT_TRUE(back.has_value());
    EXPECT_TRUE(back->at("running").get<bool>()) << back->dump();
}

} // namespace
