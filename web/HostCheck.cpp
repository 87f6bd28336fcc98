/*
 * Decides whether a request is addressed to this machine by comparing the hosts named in its
 * headers with known addresses and names. A Host value goes straight to allowsHost, an Origin
 * first loses its scheme, and both then pass through hostOf. A host that parses as an address is
 * compared with addresses only, any other with the name list built once in the constructor.
 */
#include "web/HostCheck.h"

#include "web/PeerAddress.h"

#include <boost/beast/http/field.hpp>

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <optional>

namespace ip = boost::asio::ip;

namespace {

// Changes ASCII letters only, whatever the locale, and leaves other bytes as they are.
std::string lowerCase(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
    return lower;
}

// A fully qualified name may end in a dot: "meter.local." has to equal "meter.local".
std::string withoutFinalDot(std::string name) {
    if (!name.empty() && name.back() == '.') {
        name.pop_back();
    }
    return name;
}

// The host of an authority "host[:port]" or "[v6][:port]", lower case; none when it is malformed.
std::optional<std::string> hostOf(std::string_view authority) {
    std::string_view host;
    std::string_view rest;
    // Brackets keep an IPv6 address's colons apart from the port's: "[::1]:8080" gives host "::1"
    // and rest ":8080". Without them the first colon ends the host, so a bare "::1" is refused.
    if (authority.starts_with('[')) {
        const std::size_t close = authority.find(']');
        if (close == std::string_view::npos) {
            return std::nullopt;
        }
        host = authority.substr(1, close - 1);
        rest = authority.substr(close + 1);
    } else {
        const std::size_t colon = authority.find(':');
        host = authority.substr(0, colon);
        rest = colon == std::string_view::npos ? std::string_view() : authority.substr(colon);
    }
    if (!rest.empty()) {
        // The port is checked for its form and then dropped; it plays no part in the comparison.
        // "meter:" and "meter:80a" are malformed.
        const std::string_view port = rest.substr(1);
        if (rest[0] != ':' || port.empty() ||
            !std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            return std::nullopt;
        }
    }
    if (host.empty()) {
        return std::nullopt;
    }
    return withoutFinalDot(lowerCase(host));
}

std::vector<std::string> machineNames() {
    std::vector<std::string> names = {"localhost"};
    // The zeroed extra byte ends the string even if gethostname cuts a long name without
    // terminating it.
    char name[HOST_NAME_MAX + 1] = {};
    if (gethostname(name, sizeof name - 1) == 0 && name[0] != '\0') {
        const std::string own = withoutFinalDot(lowerCase(name));
        names.push_back(own);
        if (own.find('.') == std::string::npos) {
            names.push_back(own + ".local");
        }
    }
    return names;
}

} // namespace

HostCheck::HostCheck(const ip::address& listening, const std::vector<std::string>& names)
    : fListening(plainAddress(listening)), fNames(machineNames()) {
    for (const std::string& name : names) {
        // Brought to the same form as hostOf's result, so that a plain comparison is enough.
        fNames.push_back(withoutFinalDot(lowerCase(name)));
    }
}

bool HostCheck::allowsHost(std::string_view authority, const ip::address& reached) const {
    const std::optional<std::string> host = hostOf(authority);
    if (!host) {
        return false;
    }
    // Failing to parse is the usual case for a name, so the error code is used in place of the
    // overload that throws.
    boost::system::error_code notAnAddress;
    const ip::address address = ip::make_address(*host, notAnAddress);
    if (!notAnAddress) {
        const ip::address asked = plainAddress(address);
        return asked == plainAddress(reached) || (!fListening.is_unspecified() && asked == fListening);
    }
    return std::find(fNames.begin(), fNames.end(), *host) != fNames.end();
}

bool HostCheck::allowsOrigin(std::string_view origin, const ip::address& reached) const {
    const std::size_t separator = origin.find("://");
    if (separator == std::string_view::npos) {
        return false; // "null" among them: a sandboxed page or a file
    }
    const std::string scheme = lowerCase(origin.substr(0, separator));
    return (scheme == "http" || scheme == "https") && allowsHost(origin.substr(separator + 3), reached);
}

bool HostCheck::allows(const WebContent::Request& request, const ip::address& reached) const {
    namespace http = boost::beast::http;
    const auto host = request.find(http::field::host);
    if (host == request.end()) {
        // Beast writes HTTP/1.1 as 11 and 1.0 as 10.
        if (request.version() >= 11) {
            return false;
        }
    } else if (!allowsHost(host->value(), reached)) {
        return false;
    }
    const auto origin = request.find(http::field::origin);
    // Clients other than browsers often send no Origin, so its absence is accepted once Host has
    // passed.
    return origin == request.end() || allowsOrigin(origin->value(), reached);
}
