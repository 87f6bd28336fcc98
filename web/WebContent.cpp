/*
 * Serves the embedded files, the levels and layout as JSON, and a layout's own pictures in place
 * of embedded ones. respond() settles the refusals first: unknown path, wrong method, then a plain
 * request on the viewer path. What remains goes through answer(), which sets the common headers.
 * The layout text is made once in the constructor, the levels anew for each request.
 */
#include "web/WebContent.h"

#include "web/EmbeddedFiles.h"
#include "web/ViewJson.h"

#include <boost/beast/http/field.hpp>

#include <algorithm>

namespace http = boost::beast::http;

namespace {

// A path with none of these endings, such as "/", counts as HTML.
std::string_view contentTypeOf(std::string_view path) {
    if (path.ends_with(".png")) {
        return "image/png";
    }
    if (path.ends_with(".js")) {
        return "text/javascript; charset=utf-8";
    }
    if (path.ends_with(".json")) {
        return "application/json";
    }
    return "text/html; charset=utf-8";
}

WebContent::Response answer(const WebContent::Request& request, std::string_view contentType,
                            std::string body) {
    WebContent::Response response(http::status::ok, request.version());
    response.set(http::field::server, "domeGauge64");
    response.set(http::field::content_type, contentType);
    // The page and its scripts come from here alone, whatever a browser is tricked into.
    response.set("Content-Security-Policy",
                 "default-src 'self'; style-src 'self' 'unsafe-inline'; frame-ancestors 'none'");
    response.set("X-Content-Type-Options", "nosniff");
    // A browser may keep a copy but must ask again before using it.
    response.set(http::field::cache_control, "no-cache");
    response.body() = std::move(body);
    response.keep_alive(request.keep_alive());
    // Takes Content-Length from the body, so it must run after the body is set and before HEAD
    // clears it.
    response.prepare_payload();
    if (request.method() == http::verb::head) {
        // The headers GET would get, Content-Length among them, and no body.
        response.body().clear();
    }
    return response;
}

} // namespace

WebContent::WebContent(std::string clientName, const ViewLayout& layout, const SnapshotExchange& exchange)
    : fClientName(std::move(clientName)), fLayoutJson(layoutJson(layout)),
      fBackgroundPng(layout.backgroundPng), fLabelsPng(layout.labelsPng), fExchange(exchange) {}

std::string WebContent::levels() const {
    // One clock reading serves both the snapshot and its age, so the two describe the same moment.
    const auto now = std::chrono::steady_clock::now();
    const SnapshotExchange::Latest latest = fExchange.latest();
    return levelsJson(fClientName, latest.toldAt(now), latest.ageAt(now));
}

std::optional<std::string> WebContent::changedLevels(LevelSnapshot& seen) const {
    const auto now = std::chrono::steady_clock::now();
    const SnapshotExchange::Latest latest = fExchange.latest();
    const LevelSnapshot told = latest.toldAt(now);
    // Only the snapshots are compared, so a growing age alone yields no new text. `seen` belongs
    // to the caller, who must keep it between calls, and changes only when text is returned.
    if (told == seen) {
        return std::nullopt;
    }
    seen = told;
    return levelsJson(fClientName, told, latest.ageAt(now));
}

std::string_view WebContent::pathOf(std::string_view target) {
    // "/levels.json?x=1" gives "/levels.json"; without a '?' the whole target stays. The result
    // points into `target`, which must outlive it.
    return target.substr(0, target.find('?'));
}

WebContent::Response WebContent::respond(const Request& request) const {
    const std::string_view path = pathOf(request.target());
    const auto files = embeddedFiles();
    const auto file =
        std::find_if(files.begin(), files.end(), [path](const EmbeddedFile& f) { return f.path == path; });
    const bool json = path == "/levels.json" || path == "/layout.json";
    // Comes before the method test, so a POST to an unknown path gets 404, not 405. It also
    // ensures that `file` is valid for any path that is neither JSON nor the viewer path, which
    // the last return relies on.
    if (file == files.end() && !json && path != kViewerPath) {
        return status(http::status::not_found, request.version(), request.keep_alive());
    }
    if (request.method() != http::verb::get && request.method() != http::verb::head) {
        Response refused = status(http::status::method_not_allowed, request.version(), request.keep_alive());
        refused.set(http::field::allow, "GET, HEAD");
        return refused;
    }
    if (path == kViewerPath) {
        Response refused = status(http::status::upgrade_required, request.version(), request.keep_alive());
        refused.set(http::field::upgrade, "websocket");
        return refused;
    }
    if (json) {
        return answer(request, contentTypeOf(path), path == "/levels.json" ? levels() : fLayoutJson);
    }
    // Reached only if the embedded files hold this path as well, since the 404 above comes first.
    // An empty string falls through to the embedded picture.
    if (path == "/background.png" && !fBackgroundPng.empty()) {
        return answer(request, contentTypeOf(path), fBackgroundPng);
    }
    if (path == "/labels.png" && !fLabelsPng.empty()) {
        return answer(request, contentTypeOf(path), fLabelsPng);
    }
    return answer(request, contentTypeOf(path), std::string(file->bytes));
}

WebContent::Response WebContent::jsonAnswer(const Request& request, std::string body) {
    return answer(request, "application/json", std::move(body));
}

WebContent::Response WebContent::status(http::status code, unsigned version, bool keepAlive) {
    Response response(code, version);
    response.set(http::field::server, "domeGauge64");
    response.set(http::field::content_type, "text/plain; charset=utf-8");
    // The body is the code's standard reason, so 404 sends "Not Found" and a line break.
    response.body() = std::string(http::obsolete_reason(code)) + "\n";
    response.keep_alive(keepAlive);
    response.prepare_payload();
    return response;
}
