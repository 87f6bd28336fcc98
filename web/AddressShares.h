// How many connections each peer address holds open, against a cap for each, so that one host
// cannot take the places everyone shares. A share taken is given back when its holder goes.
// Used on the network thread alone.
#pragma once

#include <boost/asio/ip/address.hpp>

#include <cstddef>
#include <map>
#include <memory>

class AddressShares {
public:
    explicit AddressShares(std::size_t perAddress) : fPerAddress(perAddress) {}

    class Share {
    public:
        Share(AddressShares& shares, const boost::asio::ip::address& peer);
        ~Share();
        Share(const Share&) = delete;
        Share& operator=(const Share&) = delete;

    private:
        AddressShares* fShares;
        boost::asio::ip::address fPeer;
    };

    // A share for `peer`, or none when it holds its cap already.
    std::unique_ptr<Share> take(const boost::asio::ip::address& peer);
    std::size_t perAddress() const { return fPerAddress; }

private:
    std::size_t fPerAddress;
    std::map<boost::asio::ip::address, std::size_t> fOpen; // addresses with none open are not kept
};
