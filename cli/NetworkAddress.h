// Where the web view listens and where OSC goes, as the command line gives them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

struct NetworkAddress {
    std::string host; // a numeric address for --web; a name or address for --osc
    unsigned short port = 0;
};

// "[ADDRESS:]PORT" for --web: ADDRESS a numeric IPv4 or bracketed IPv6 address (default
// 127.0.0.1), PORT 0..65535, 0 for a free one. The failure message when it is none.
std::variant<NetworkAddress, std::string> listenAddress(std::string_view text);

// "HOST:PORT" for --osc: HOST a name, an IPv4 or a bracketed IPv6 address, PORT 1..65535.
std::variant<NetworkAddress, std::string> sendAddress(std::string_view text);
