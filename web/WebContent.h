// What each request gets: the embedded page and pictures, the levels and the layout as JSON, and
// the error statuses. Read-only: nothing a request carries changes the meter.
#pragma once

#include "live/SnapshotExchange.h"
#include "web/ViewLayout.h"

#include <boost/beast/http/message.hpp>
#include <boost/beast/http/string_body.hpp>

#include <optional>
#include <string>

class WebContent {
public:
    // Where viewers open their WebSocket.
    static constexpr std::string_view kViewerPath = "/levels";

    using Request = boost::beast::http::request<boost::beast::http::string_body>;
    using Response = boost::beast::http::response<boost::beast::http::string_body>;

    WebContent(std::string clientName, const ViewLayout& layout, const SnapshotExchange& exchange);

    // The answer to a request that is not a WebSocket upgrade.
    Response respond(const Request& request) const;

    // The levels as JSON, as served and sent to viewers.
    std::string levels() const;
    // The same when the state differs from `seen`, which then becomes the state; else nothing.
    std::optional<std::string> changedLevels(LevelSnapshot& seen) const;

    // A JSON answer to `request`, with the headers every answer here carries.
    static Response jsonAnswer(const Request& request, std::string body);

    // A bare status answer (400, 404, 503, ...) with a one-line text body.
    static Response status(boost::beast::http::status code, unsigned version, bool keepAlive);

    // The path of a request target, without its query: "/levels.json?x" is "/levels.json".
    static std::string_view pathOf(std::string_view target);

private:
    std::string fClientName;
    std::string fLayoutJson;
    std::string fBackgroundPng; // empty: the built-in one
    std::string fLabelsPng;
    const SnapshotExchange& fExchange;
};
