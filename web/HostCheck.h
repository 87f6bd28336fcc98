// Which requests the meter's own page could have sent: a Host, and an Origin when there is one,
// naming the address the request reached, the address listened on, or one of the machine's names.
// Anything else is a page from elsewhere reaching in through a browser (a WebSocket opened from
// another site, or a name of its own pointed at this address) and is refused.
#pragma once

#include "web/WebContent.h"

#include <boost/asio/ip/address.hpp>

#include <string>
#include <string_view>
#include <vector>

class HostCheck {
public:
    // `names`: names besides the machine's own (its host name, that name with ".local", and
    // "localhost"), as a proxy or a name in the local DNS reaches the meter.
    HostCheck(const boost::asio::ip::address& listening, const std::vector<std::string>& names);

    // True when the request's Host and Origin (when present) are the meter's own; `reached` is the
    // local address of the connection it came on. A request without Host is allowed only in
    // HTTP/1.0, which has none.
    bool allows(const WebContent::Request& request, const boost::asio::ip::address& reached) const;

    // Host's "name[:port]" or "[v6]:port", and Origin's "scheme://host[:port]".
    bool allowsHost(std::string_view host, const boost::asio::ip::address& reached) const;
    bool allowsOrigin(std::string_view origin, const boost::asio::ip::address& reached) const;

private:
    boost::asio::ip::address fListening;
    std::vector<std::string> fNames; // lower case, without a final dot
};
