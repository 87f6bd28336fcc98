/*
 * Answers two reads of the over data and the one POST that clears latches. respond() checks the
 * method against the path, then picks the clearing, the history or the record. Its caller must
 * have asked handles() first, because a GET for an unknown path would be answered with the record.
 * A clear passes its gates in order, read-only mode and origin (403), rate (429), body (400),
 * before it touches a latch.
 */
#include "web/OverRoutes.h"

#include "web/OverJson.h"

#include <boost/beast/http/field.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <iostream>

namespace http = boost::beast::http;

namespace {

constexpr std::string_view kOvers = "/overs.json";
constexpr std::string_view kHistory = "/history.json";
constexpr std::string_view kClear = "/overs/clear";

// Giving both ends of both ranges makes the lengths count, so a prefix does not match. The casts
// are needed because tolower() is undefined for a negative char.
bool sameText(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

// A browser sends the page's origin with every POST; a page from elsewhere cannot pass for this
// one, and a form cannot send a JSON content type without the browser asking first, which this
// server never allows. So only the page itself gets through.
bool fromThePageItself(const WebContent::Request& request) {
    const auto origin = request.find(http::field::origin);
    const auto host = request.find(http::field::host);
    const auto type = request.find(http::field::content_type);
    if (origin == request.end() || host == request.end() || type == request.end() || host->value().empty()) {
        return false;
    }
    // Drops parameters: "application/json ; charset=utf-8" leaves "application/json " here, and
    // the next line takes off the blank. Without a ';' find() gives npos and the whole value
    // stays.
    const std::string_view mediaType = type->value().substr(0, type->value().find(';'));
    // For a value that is all blanks, npos + 1 wraps to 0 and the result is empty, which matches
    // nothing.
    const std::string_view trimmed = mediaType.substr(0, mediaType.find_last_not_of(" \t") + 1);
    return sameText(origin->value(), "http://" + std::string(host->value())) &&
           sameText(trimmed, "application/json");
}

// The N of "channel=N" in a query, when it is a channel.
std::optional<int> queriedChannel(std::string_view target) {
    const std::size_t query = target.find('?');
    if (query == std::string_view::npos) {
        return std::nullopt;
    }
    constexpr std::string_view kKey = "channel=";
    const std::string_view text = target.substr(query + 1);
    // The key must open the query: "?channel=5" is read, "?x=1&channel=5" is not.
    if (!text.starts_with(kKey)) {
        return std::nullopt;
    }
    const std::string_view number = text.substr(kKey.size());
    int channel = -1;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), channel);
    // The end test demands that the number fill the rest of the query: "5&x=1" stops at the '&'
    // and is refused. An empty number fails with an error, and 64 fails the range.
    if (error != std::errc() || end != number.data() + number.size() || channel < 0 || channel > 63) {
        return std::nullopt;
    }
    return channel;
}

} // namespace

OverRoutes::OverRoutes(const ViewLayout& layout, Sources sources, bool readOnly)
    : fSources(sources), fReadOnly(readOnly) {
    // Each channel starts with its own number as label, so an input without a speaker still has a
    // name in the record.
    for (std::size_t n = 0; n < fLabels.size(); ++n) {
        fLabels[n] = std::to_string(n);
    }
    for (const ViewSpeaker& speaker : layout.speakers) {
        // The range test guards the array index. If two speakers share a channel, the later one's
        // label stays.
        if (speaker.channel >= 0 && speaker.channel < static_cast<int>(fLabels.size())) {
            fLabels[static_cast<std::size_t>(speaker.channel)] = speaker.label;
        }
    }
}

bool OverRoutes::handles(const WebContent::Request& request) {
    const std::string_view path = WebContent::pathOf(request.target());
    return path == kOvers || path == kHistory || path == kClear;
}

WebContent::Response OverRoutes::respond(const WebContent::Request& request,
                                         const boost::asio::ip::address& peer) {
    const std::string_view path = WebContent::pathOf(request.target());
    // HEAD is refused on the reading routes too, unlike in WebContent::respond().
    const http::verb wanted = path == kClear ? http::verb::post : http::verb::get;
    if (request.method() != wanted) {
        WebContent::Response refused =
            WebContent::status(http::status::method_not_allowed, request.version(), request.keep_alive());
        refused.set(http::field::allow, path == kClear ? "POST" : "GET");
        return refused;
    }
    if (path == kClear) {
        return clear(request, peer);
    }
    if (path == kHistory) {
        return history(request);
    }
    // One snapshot supplies both the record and truePeak, so the unit belongs to the values it is
    // sent with.
    const LevelSnapshot snapshot = fSources.exchange.latest().snapshot;
    return WebContent::jsonAnswer(request, oversJson(snapshot.record, fLabels, snapshot.truePeak));
}

WebContent::Response OverRoutes::history(const WebContent::Request& request) const {
    const std::optional<int> channel = queriedChannel(request.target());
    if (!channel) {
        return WebContent::status(http::status::bad_request, request.version(), request.keep_alive());
    }
    // queriedChannel() lets through 0 to 63 only, so the cast cannot wrap a negative number.
    return WebContent::jsonAnswer(
        request, historyJson(*channel, fSources.history.channel(static_cast<std::size_t>(*channel))));
}

WebContent::Response OverRoutes::clear(const WebContent::Request& request,
                                       const boost::asio::ip::address& peer) {
    const auto refuse = [&request](http::status code) {
        return WebContent::status(code, request.version(), request.keep_alive());
    };
    if (fReadOnly || !fromThePageItself(request)) {
        return refuse(http::status::forbidden);
    }
    // Asked after the origin check, so requests refused there never reach the rate. A request with
    // a bad body does, as the body is read later.
    if (!fRate.allow(peer, ClearRate::Clock::now())) {
        return refuse(http::status::too_many_requests);
    }
    const std::optional<int> channel = clearedChannel(request.body());
    if (!channel) {
        return refuse(http::status::bad_request);
    }
    // clearedChannel() gives -1 for an empty body, meaning every channel.
    if (*channel < 0) {
        fSources.clears.clearAll();
        std::cerr << "domeGauge64: web: " << peer << " cleared every over latch" << std::endl;
    } else {
        fSources.clears.clear(*channel);
        std::cerr << "domeGauge64: web: " << peer << " cleared the over latch of in_" << *channel
                  << std::endl;
    }
    // Built here and not by status(), which writes a text body: a 204 answer must have none.
    WebContent::Response done(http::status::no_content, request.version());
    done.set(http::field::server, "domeGauge64");
    done.keep_alive(request.keep_alive());
    return done;
}
