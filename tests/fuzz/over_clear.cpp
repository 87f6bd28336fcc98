// Any bytes as a request to the over record's routes: whatever reads as a request gets one of
// their own answers, and only a POST /overs/clear that came from the page itself clears anything,
// and then only what its body names.
#include "fuzz/RequestInput.h"
#include "web/OverRoutes.h"

#include <boost/beast/http/field.hpp>

#include <cstddef>
#include <cstdint>

namespace http = boost::beast::http;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const SnapshotExchange exchange;
    static const LevelHistory history;
    static LatchClears clears;
    static OverRoutes routes(ViewLayout{601, 451, {{0, "1", 1, 2}}, {}, {}}, {exchange, history, clears},
                             false);
    const std::optional<WebContent::Request> read = requestOf(data, size);
    if (!read) {
        return 0;
    }
    const WebContent::Request& request = *read;
    if (!OverRoutes::handles(request)) {
        return 0;
    }
    const WebContent::Response response = routes.respond(request, boost::asio::ip::make_address("127.0.0.1"));
    const std::uint64_t cleared = clears.take();
    const bool clearing =
        request.method() == http::verb::post && WebContent::pathOf(request.target()) == "/overs/clear";
    switch (response.result()) {
    case http::status::no_content:
        if (!clearing || cleared == 0 || request.find(http::field::origin) == request.end()) {
            __builtin_trap();
        }
        break;
    case http::status::ok:
    case http::status::bad_request:
    case http::status::forbidden:
    case http::status::method_not_allowed:
    case http::status::too_many_requests:
        if (cleared != 0) {
            __builtin_trap();
        }
        break;
    default:
        __builtin_trap();
    }
    return 0;
}
