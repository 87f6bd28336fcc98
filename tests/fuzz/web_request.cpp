// Any bytes as a request to the web view, read with its limits: a request that reads gets one of
// the view's own answers, only the page's paths are ever served, a HEAD is answered without a
// body, and its Host, Origin and WebSocket key are judged without fault.
#include "fuzz/RequestInput.h"
#include "web/EmbeddedFiles.h"
#include "web/HostCheck.h"
#include "web/WebContent.h"
#include "web/WebSocketKey.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace http = boost::beast::http;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const SnapshotExchange exchange;
    static const HostCheck hosts(boost::asio::ip::make_address("127.0.0.1"), {"meter.example"});
    static const WebContent content("peakwatch", ViewLayout{601, 451, {{0, "0", 1, 2}}, {}, {}}, exchange);
    const std::optional<WebContent::Request> read = requestOf(data, size);
    if (!read) {
        return 0;
    }
    const WebContent::Request& request = *read;
    const bool allowed = hosts.allows(request, boost::asio::ip::make_address("127.0.0.1"));
    if (allowed && request.version() >= 11 && request.find(http::field::host) == request.end()) {
        __builtin_trap();
    }
    static_cast<void>(isWebSocketKey(request[http::field::sec_websocket_key]));
    const WebContent::Response response = content.respond(request);
    const std::string_view path = WebContent::pathOf(request.target());
    const auto files = embeddedFiles();
    const bool known =
        path == "/levels.json" || path == "/layout.json" ||
        std::any_of(files.begin(), files.end(), [path](const EmbeddedFile& f) { return f.path == path; });
    switch (response.result()) {
    case http::status::ok:
        if (!known || (request.method() != http::verb::get && request.method() != http::verb::head) ||
            (request.method() == http::verb::head && !response.body().empty())) {
            __builtin_trap();
        }
        break;
    case http::status::not_found:
    case http::status::method_not_allowed:
    case http::status::upgrade_required:
        break;
    default:
        __builtin_trap();
    }
    return 0;
}
