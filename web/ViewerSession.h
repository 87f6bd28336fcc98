// One viewer's WebSocket: it is sent the latest levels whenever it can take them. A frame that
// comes while one is still on its way waits in the one place there is and is replaced by the next,
// so a slow viewer skips frames and never holds more than two.
#pragma once

#include "web/AddressShares.h"
#include "web/WebContent.h"

#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/websocket/stream.hpp>

#include <memory>
#include <string>

// Used on the network thread alone.
class ViewerSession : public std::enable_shared_from_this<ViewerSession> {
public:
    using Frame = std::shared_ptr<const std::string>;

    // `share`: its peer's place among the connections from that address, held while it watches.
    ViewerSession(boost::beast::tcp_stream&& stream, std::unique_ptr<AddressShares::Share> share);

    // Completes the upgrade the request asked for, then sends `first` (when there is one).
    void accept(const WebContent::Request& request, Frame first);

    // The latest state, to be sent as soon as the viewer has taken the one before.
    void offer(Frame frame);

private:
    void onAccept(boost::beast::error_code error);
    void readAndDiscard();
    void send(Frame frame);
    void onSent(boost::beast::error_code error);

    boost::beast::websocket::stream<boost::beast::tcp_stream> fSocket;
    std::unique_ptr<AddressShares::Share> fShare;
    boost::beast::flat_buffer fIncoming;
    bool fOpen = false;
    Frame fSending; // on its way; kept alive until the write completes
    Frame fWaiting; // the newest frame that came meanwhile
};
