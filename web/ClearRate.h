// How many clears each address asked for in the last second, so that a flood from one is refused.
// Used on the network thread alone.
#pragma once

#include <boost/asio/ip/address.hpp>

#include <chrono>
#include <cstddef>
#include <map>

class ClearRate {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr int kPerSecond = 10;
    // The addresses remembered at once: beyond, the quietest are forgotten, so that many
    // addresses cannot grow the table.
    static constexpr std::size_t kAddresses = 256;

    // Counts one request from `peer`; false when it is more than kPerSecond in the second since
    // that address's first counted one.
    bool allow(const boost::asio::ip::address& peer, Clock::time_point now);

private:
    struct Window {
        Clock::time_point start;
        int count = 0;
    };
    std::map<boost::asio::ip::address, Window> fWindows;
};
