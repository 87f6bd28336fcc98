/*
 * Counts open shares by peer address: take() checks the cap, while a Share's constructor and
 * destructor only move the count, so no Share may outlive its AddressShares.
 */
#include "web/AddressShares.h"

AddressShares::Share::Share(AddressShares& shares, const boost::asio::ip::address& peer)
    : fShares(&shares), fPeer(peer) {
    ++fShares->fOpen[fPeer];
}

AddressShares::Share::~Share() {
    const auto open = fShares->fOpen.find(fPeer);
    if (--open->second == 0) {
        fShares->fOpen.erase(open);
    }
}

std::unique_ptr<AddressShares::Share> AddressShares::take(const boost::asio::ip::address& peer) {
    const auto open = fOpen.find(peer);
    if (open != fOpen.end() && open->second >= fPerAddress) {
        return nullptr;
    }
    return std::make_unique<Share>(*this, peer);
}
