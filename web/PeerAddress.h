// An address as its owner knows it: a server on "::" sees an IPv4 peer as ::ffff:a.b.c.d.
#pragma once

#include <boost/asio/ip/address.hpp>

inline boost::asio::ip::address plainAddress(const boost::asio::ip::address& address) {
    if (address.is_v6() && address.to_v6().is_v4_mapped()) {
        return boost::asio::ip::make_address_v4(boost::asio::ip::v4_mapped, address.to_v6());
    }
    return address;
}
