// One viewer's WebSocket: it is sent what changed since its last message whenever it can take one.
// States that come while a message is on its way are not queued: the next message brings the
// viewer from what it was sent to the latest at once, so a slow viewer skips frames and holds one.
#pragma once

#include "web/AddressShares.h"
#include "web/DeltaFeed.h"
#include "web/NetworkTypes.h"
#include "web/WebContent.h"

#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/websocket/stream.hpp>

#include <chrono>
#include <memory>
#include <string>

// Used on the network thread alone.
class ViewerSession : public std::enable_shared_from_this<ViewerSession> {
public:
    // `share`: its peer's place among the connections from that address, held while it watches.
    ViewerSession(network::Socket&& socket, std::unique_ptr<AddressShares::Share> share);

    // Completes the upgrade the request asked for, then follows `feed`, which outlives the session.
    void accept(const WebContent::Request& request, DeltaFeed& feed);

    // The feed has a new state, taken at `now`, to be sent as soon as the viewer has taken its
    // last message.
    void wake(std::chrono::steady_clock::time_point now);

private:
    void onAccept(boost::beast::error_code error);
    void readAndDiscard();
    void sendNext(std::chrono::steady_clock::time_point now);
    void onSent(boost::beast::error_code error);

    // Built without compression, which viewers are never offered: a deflate stream per viewer
    // would cost more to shrink a few hundred bytes of numbers than the kernel takes to send them.
    boost::beast::websocket::stream<network::Socket, false> fSocket;
    std::unique_ptr<AddressShares::Share> fShare;
    boost::beast::flat_buffer fIncoming;
    bool fOpen = false;
    DeltaFeed* fFeed = nullptr;
    DeltaFeed::Cursor fCursor;
    DeltaFeed::Message fSending; // on its way; kept alive until the write completes
};
