// Fuzz input as one HTTP request, read as the web view reads requests, within its limits.
#pragma once

#include "web/WebContent.h"
#include "web/WebLimits.h"

#include <boost/asio/buffer.hpp>
#include <boost/beast/http/parser.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>

// None when the bytes are no complete request within the limits.
inline std::optional<WebContent::Request> requestOf(const std::uint8_t* data, std::size_t size) {
    boost::beast::http::request_parser<boost::beast::http::string_body> parser;
    parser.header_limit(weblimits::kHeaderBytes);
    parser.body_limit(weblimits::kBodyBytes);
    boost::beast::error_code error;
    parser.put(boost::asio::buffer(data, size), error);
    if (error || !parser.is_done()) {
        return std::nullopt;
    }
    return parser.release();
}
