// The over record's routes as the web view answers them, and what a clear hands the reading loop.
#include "web/OverJson.h"
#include "web/OverRoutes.h"

#include <boost/beast/http/field.hpp>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace {

namespace http = boost::beast::http;
using namespace std::chrono_literals;

const boost::asio::ip::address kPhone = boost::asio::ip::make_address("192.168.1.20");

// What the routes read and write, built together so that a test can look into `clears` after a
// request. The routes are constructed from the three objects above them, and members are
// initialised in the order of declaration, so `routes` has to stay last.
struct Routes {
    SnapshotExchange exchange;
    LevelHistory history;
    LatchClears clears;
    // The layout has a single speaker, channel 27 with the label "28". The closing false permits
    // clearing; true makes the routes read-only.
    OverRoutes routes{ViewLayout{601, 451, {{27, "28", 1, 2}}, {}, {}}, {exchange, history, clears}, false};
};

// Builds a request addressed to dome.local:8064. An origin or type that is not given leaves its
// header out, which is how the cases without one are made.
WebContent::Request request(http::verb method, std::string target, std::optional<std::string> origin = {},
                            std::optional<std::string> type = {}, std::string body = {}) {
    WebContent::Request r(method, target, 11);
    r.set(http::field::host, "dome.local:8064");
    if (origin) {
        r.set(http::field::origin, *origin);
    }
    if (type) {
        r.set(http::field::content_type, *type);
    }
    r.body() = std::move(body);
    // Sets Content-Length from the body, so it has to come after the body is in place.
    r.prepare_payload();
    return r;
}

// Only a JSON request from the page's own origin clears, and only what it names; a page from
// elsewhere, a form's content type, or a body that names no channel clears nothing.
TEST(OverRoutes, ClearsOnlyFromThePageItselfAndOnlyWhatItNames) {
    struct ClearCase {
        const char* name;
        std::optional<std::string> origin;
        std::optional<std::string> type;
        std::string body;
        http::status status;
        // A mask in which bit n stands for channel n: channel 27 alone is 1 << 27, a clear of
        // everything is all 64 bits, and 0 means that nothing was handed on.
        std::uint64_t cleared;
    };
    const std::string own = "http://dome.local:8064";
    // The refusals fall into two groups. An origin that differs in scheme, host or port, or a
    // content type other than JSON, gives 403; a permitted request whose body cannot be used gives
    // 400. An empty body is usable and means every channel. Scheme, host and media type are
    // matched without regard to case, and a parameter such as charset is tolerated.
    const ClearCase cases[] = {
        {"every", own, "application/json", "", http::status::no_content, ~std::uint64_t{0}},
        {"one", own, "application/json; charset=utf-8", R"({"channel": 27})", http::status::no_content,
         std::uint64_t{1} << 27},
        {"case of the origin", "HTTP://Dome.Local:8064", "Application/JSON", "", http::status::no_content,
         ~std::uint64_t{0}},
        {"no origin", std::nullopt, "application/json", "", http::status::forbidden, 0},
        {"another site", "http://evil.example", "application/json", "", http::status::forbidden, 0},
        {"another port", "http://dome.local:8065", "application/json", "", http::status::forbidden, 0},
        {"https of the host", "https://dome.local:8064", "application/json", "", http::status::forbidden, 0},
        {"a form", own, "application/x-www-form-urlencoded", "channel=27", http::status::forbidden, 0},
        {"plain text", own, "text/plain", "", http::status::forbidden, 0},
        {"no type", own, std::nullopt, "", http::status::forbidden, 0},
        {"channel 64", own, "application/json", R"({"channel": 64})", http::status::bad_request, 0},
        {"a negative channel", own, "application/json", R"({"channel": -1})", http::status::bad_request, 0},
        {"a channel as text", own, "application/json", R"({"channel": "27"})", http::status::bad_request, 0},
        {"more than a channel", own, "application/json", R"({"channel": 2, "all": 1})",
         http::status::bad_request, 0},
        {"no JSON", own, "application/json", "{channel", http::status::bad_request, 0},
    };
    for (const ClearCase& c : cases) {
        // Fresh routes for each case, so that neither channels left waiting nor the count of
        // clears from one address carries over to the next.
        Routes routes;
        const auto answer =
            routes.routes.respond(request(http::verb::post, "/overs/clear", c.origin, c.type, c.body),
                                  boost::asio::ip::make_address("::1"));
        EXPECT_EQ(answer.result(), c.status) << c.name;
        // Checked for the refused cases too: an error status alone would not show that the reading
        // loop was left undisturbed.
        EXPECT_EQ(routes.clears.take(), c.cleared) << c.name;
    }
}

// Ten clears a second from one address are taken, the eleventh is not, while another address
// still clears; a second later the first may again. Read-only refuses all.
TEST(OverRoutes, RefusesAFloodFromOneAddressAndEverythingWhenReadOnly) {
    // Here the limit is met through the routes, which take no time as an argument, so these calls
    // have to fall within one second. The exact boundary is tested further down on ClearRate
    // itself, with times set by hand.
    Routes routes;
    const auto clear = [&](const boost::asio::ip::address& from) {
        return routes.routes
            .respond(request(http::verb::post, "/overs/clear", "http://dome.local:8064", "application/json"),
                     from)
            .result();
    };
    for (int i = 0; i < ClearRate::kPerSecond; ++i) {
        ASSERT_EQ(clear(kPhone), http::status::no_content) << i;
    }
    EXPECT_EQ(clear(kPhone), http::status::too_many_requests);
    // Counted per address: a neighbour of the phone is not held back by the phone's flood.
    EXPECT_EQ(clear(boost::asio::ip::make_address("192.168.1.21")), http::status::no_content);

    ClearRate rate;
    // A made-up start, so the outcome does not hang on how fast the test runs. An hour past the
    // clock's epoch keeps it apart from a default time_point.
    const auto t0 = ClearRate::Clock::time_point{} + 1h;
    for (int i = 0; i < ClearRate::kPerSecond; ++i) {
        // The ten fall at t0, t0 + 10 ms and so on up to t0 + 90 ms, all within one second.
        ASSERT_TRUE(rate.allow(kPhone, t0 + 10ms * i));
    }
    // At 999 ms the first of the ten is still within its second; at 1000 ms it is exactly one
    // second old, and that is enough for another to be taken.
    EXPECT_FALSE(rate.allow(kPhone, t0 + 999ms));
    EXPECT_TRUE(rate.allow(kPhone, t0 + 1000ms));

    SnapshotExchange exchange;
    LevelHistory history;
    LatchClears clears;
    // The request below has the origin and type that were accepted above, and this address has
    // sent these routes nothing yet, so the 403 comes from the read-only flag and not from the
    // rate.
    OverRoutes readOnly(ViewLayout{}, {exchange, history, clears}, true);
    EXPECT_EQ(
        readOnly
            .respond(request(http::verb::post, "/overs/clear", "http://dome.local:8064", "application/json"),
                     kPhone)
            .result(),
        http::status::forbidden);
    EXPECT_EQ(clears.take(), 0u);
}

TEST(OverRoutes, ServeTheRecordAndOneChannelsHistory) {
    struct GetCase {
        http::verb method;
        const char* target;
        http::status status;
    };
    // Channels run from 0 to 63, so 63 is served and 64 is not. The number has to fill the whole
    // value: 5x is refused and not read as 5. A known path asked for with the wrong method gives
    // 405.
    const GetCase cases[] = {
        {http::verb::get, "/overs.json", http::status::ok},
        {http::verb::get, "/history.json?channel=0", http::status::ok},
        {http::verb::get, "/history.json?channel=63", http::status::ok},
        {http::verb::get, "/history.json?channel=64", http::status::bad_request},
        {http::verb::get, "/history.json?channel=-1", http::status::bad_request},
        {http::verb::get, "/history.json?channel=5x", http::status::bad_request},
        {http::verb::get, "/history.json?channel=", http::status::bad_request},
        {http::verb::get, "/history.json", http::status::bad_request},
        {http::verb::post, "/overs.json", http::status::method_not_allowed},
        {http::verb::get, "/overs/clear", http::status::method_not_allowed},
    };
    Routes routes;
    for (const GetCase& c : cases) {
        EXPECT_EQ(routes.routes.respond(request(c.method, c.target), kPhone).result(), c.status) << c.target;
    }
    // Nothing has been recorded, yet the answer has its full length: 600 levels 100 ms apart,
    // which is one minute.
    const nlohmann::json history = nlohmann::json::parse(
        routes.routes.respond(request(http::verb::get, "/history.json?channel=5"), kPhone).body());
    EXPECT_EQ(history["channel"], 5);
    EXPECT_EQ(history["step_ms"], 100);
    EXPECT_EQ(history["levels"].size(), 600u);
}

// Speakers that went over, the one that did so last first, each under its plan's label; the
// others are left out.
TEST(OverJson, ListsTheOversMostRecentFirst) {
    OverRecord record{};
    // A fixed moment with half a second in it. The expected texts below go through isoLocalTime as
    // well, so the test does not depend on the time zone.
    const WallTime t0{1'799'055'733'500ms};
    // The values are count, highest level, first time, last time and latch. By last time the order
    // is 3 (t0 + 7 s), 27 (t0 + 5 s), 40 (t0 + 1 s); sorting by first time would put 40 ahead of
    // 27. The channels not set here keep their zeroed entries and must not be listed.
    record[27] = {2, 0.44f, t0, t0 + 5s, true};
    record[3] = {1, 2.0f, t0 + 7s, t0 + 7s, false};
    record[40] = {1, 0.0f, t0 + 1s, t0 + 1s, true};
    std::array<std::string, 64> labels;
    labels[27] = "28";
    const nlohmann::json json = nlohmann::json::parse(oversJson(record, labels, false));
    EXPECT_EQ(json["unit"], "dB");
    EXPECT_EQ(nlohmann::json::parse(oversJson(record, labels, true))["unit"], "dBTP");
    // An assertion that stops the test, because indexing a const JSON array past its end is
    // undefined.
    ASSERT_EQ(json["overs"].size(), 3u);
    EXPECT_EQ(json["overs"][0]["channel"], 3);
    EXPECT_EQ(json["overs"][1]["channel"], 27);
    EXPECT_EQ(json["overs"][2]["channel"], 40);
    const nlohmann::json& speaker = json["overs"][1];
    EXPECT_EQ(speaker["label"], "28");
    EXPECT_EQ(speaker["count"], 2);
    // 0.44 is given to one decimal.
    EXPECT_EQ(speaker["highest"], 0.4);
    EXPECT_EQ(speaker["first"], isoLocalTime(t0));
    EXPECT_EQ(speaker["last"], isoLocalTime(t0 + 5s));
    EXPECT_EQ(speaker["latched"], true);
}

} // namespace
