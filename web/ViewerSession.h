// One viewer's WebSocket: it is sent what changed since its last message whenever it can take one.
// States that come while a message is on its way are not queued: the next message brings the
// viewer from what it was sent to the latest at once, so a slow viewer skips frames and holds one.
#pragma once

#include "web/AddressShares.h"
#include "web/DeltaFeed.h"
#include "web/WebContent.h"

#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/websocket/stream.hpp>

#include <memory>
#include <string>

// Used on the network thread alone.
class ViewerSession : public std::enable_shared_from_this<ViewerSession> {
public:
    // `share`: its peer's place among the connections from that address, held while it watches.
    ViewerSession(boost::beast::tcp_stream&& stream, std::unique_ptr<AddressShares::Share> share);

    // Completes the upgrade the request asked for, then follows `feed`, which outlives the session.
    void accept(const WebContent::Request& request, DeltaFeed& feed);

    // The feed has a new state, to be sent as soon as the viewer has taken its last message.
    void wake();

private:
    void onAccept(boost::beast::error_code error);
    void readAndDiscard();
    void sendNext();
    void onSent(boost::beast::error_code error);

    boost::beast::websocket::stream<boost::beast::tcp_stream> fSocket;
    std::unique_ptr<AddressShares::Share> fShare;
    boost::beast::flat_buffer fIncoming;
    bool fOpen = false;
    DeltaFeed* fFeed = nullptr;
    DeltaFeed::Cursor fCursor;
    DeltaFeed::Message fSending; // on its way; kept alive until the write completes
};
