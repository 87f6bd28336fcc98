// Any bytes as a request to the over record's routes: whatever reads as a request gets one of
// their own answers, and only a POST /overs/clear that came from the page itself clears anything,
// and then only what its body names.
#include "web/OverRoutes.h"
#include "web/WebLimits.h"

#include <boost/asio/buffer.hpp>
#include <boost/beast/http/field.hpp>
#include <boost/beast/http/parser.hpp>

#include <cstddef>
#include <cstdint>

namespace http = boost::beast::http;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const SnapshotExchange exchange;
    static const LevelHistory history;
    static LatchClears clears;
    static OverRoutes routes(ViewLayout{601, 451, {{0, "1", 1, 2}}, {}, {}}, {exchange, history, clears},
                             false);
    http::request_parser<http::string_body> parser;
    parser.header_limit(weblimits::kHeaderBytes);
    parser.body_limit(weblimits::kBodyBytes);
    boost::beast::error_code error;
    parser.put(boost::asio::buffer(data, size), error);
    if (error || !parser.is_done()) {
        return 0;
    }
    const WebContent::Request& request = parser.get();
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
