/*
 * Both parsers cut the text with split(), range-check the port, and only then look at the host.
 * Nothing is resolved here: inet_pton only tells whether a host is written as a numeric address,
 * and the host text itself is returned. A failure comes back as a message that starts with the
 * quoted input.
 */
#include "cli/NetworkAddress.h"

#include "cli/CommandLine.h"

#include <arpa/inet.h>

namespace {

constexpr int kHighestPort = 65535;

struct Split {
    std::string_view host;
    std::string_view port;
    // Tells "[]:80" from ":80", whose hosts are both empty once the brackets are gone.
    bool bracketed = false;
};

// HOST:PORT, where a bracketed host may hold colons ("[::1]:8064"); no colon at all: a port alone.
std::optional<Split> split(std::string_view text) {
    if (text.starts_with('[')) {
        const auto close = text.find("]:");
        if (close == std::string_view::npos) {
            return std::nullopt;
        }
        // For "[::1]:8064" close is 4, so the host is the 3 characters from 1, "::1", and the port
        // starts at 6.
        return Split{text.substr(1, close - 1), text.substr(close + 2), true};
    }
    const auto colon = text.find(':');
    if (colon == std::string_view::npos) {
        return Split{{}, text, false};
    }
    if (text.find(':', colon + 1) != std::string_view::npos) {
        return std::nullopt; // an IPv6 address needs its brackets
    }
    return Split{text.substr(0, colon), text.substr(colon + 1), false};
}

bool numericAddress(const std::string& host, bool bracketed) {
    unsigned char bytes[16];
    return inet_pton(bracketed ? AF_INET6 : AF_INET, host.c_str(), bytes) == 1;
}

} // namespace

std::variant<NetworkAddress, std::string> listenAddress(std::string_view text) {
    const auto parts = split(text);
    if (!parts) {
        return quoted(text) + " is not [ADDRESS:]PORT";
    }
    const auto port = wholeNumber(parts->port);
    // Checked before the cast below, which would wrap 65536 to 0.
    if (!port || *port < 0 || *port > kHighestPort) {
        return quoted(text) + " has no port 0..65535";
    }
    NetworkAddress address{parts->host.empty() ? "127.0.0.1" : std::string(parts->host),
                           static_cast<unsigned short>(*port)};
    if ((!parts->host.empty() || parts->bracketed) && !numericAddress(address.host, parts->bracketed)) {
        return quoted(text) + " has no numeric IPv4 or [IPv6] address";
    }
    return address;
}

std::variant<NetworkAddress, std::string> sendAddress(std::string_view text) {
    const auto parts = split(text);
    if (!parts || parts->host.empty()) {
        return quoted(text) + " is not HOST:PORT";
    }
    const auto port = wholeNumber(parts->port);
    if (!port || *port < 1 || *port > kHighestPort) {
        return quoted(text) + " has no port 1..65535";
    }
    NetworkAddress address{std::string(parts->host), static_cast<unsigned short>(*port)};
    // An unbracketed host may be a name, so it passes unchecked.
    if (parts->bracketed && !numericAddress(address.host, true)) {
        return quoted(text) + " has no [IPv6] address";
    }
    return address;
}
