#include "web/ViewerSession.h"

#include "web/WebLimits.h"

#include <boost/asio/buffer.hpp>

namespace beast = boost::beast;
namespace websocket = boost::beast::websocket;

ViewerSession::ViewerSession(network::Socket&& socket, std::unique_ptr<AddressShares::Share> share)
    : fSocket(std::move(socket)), fShare(std::move(share)), fIncoming(weblimits::kViewerMessageBytes) {}

void ViewerSession::accept(const WebContent::Request& request, DeltaFeed& feed) {
    beast::error_code ignored; // a system that keeps its own size serves as well
    fSocket.next_layer().set_option(
        boost::asio::socket_base::send_buffer_size(weblimits::kViewerSendBufferBytes), ignored);
    // The WebSocket keeps its own time: pings a quiet viewer and closes one that stays silent.
    websocket::stream_base::timeout timeouts =
        websocket::stream_base::timeout::suggested(beast::role_type::server);
    timeouts.idle_timeout = weblimits::kViewerIdle;
    timeouts.keep_alive_pings = true;
    fSocket.set_option(timeouts);
    fSocket.set_option(websocket::stream_base::decorator(
        [](websocket::response_type& response) { response.set(beast::http::field::server, "domeGauge64"); }));
    fSocket.read_message_max(weblimits::kViewerMessageBytes);
    // Every message goes out as one frame and one write, header and payload together, whatever
    // its size (the whole state is larger than the default fragment).
    fSocket.auto_fragment(false);
    fSocket.text(true);
    fFeed = &feed;
    fSocket.async_accept(request,
                         [self = shared_from_this()](beast::error_code error) { self->onAccept(error); });
}

void ViewerSession::onAccept(beast::error_code error) {
    if (error) {
        return;
    }
    fOpen = true;
    readAndDiscard();
    sendNext(std::chrono::steady_clock::now());
}

// Viewers have nothing to say; reading keeps pings, pongs and the closing handshake going.
void ViewerSession::readAndDiscard() {
    fSocket.async_read(fIncoming, [self = shared_from_this()](beast::error_code error, std::size_t) {
        if (error) {
            self->fOpen = false;
            return;
        }
        self->fIncoming.clear();
        self->readAndDiscard();
    });
}

void ViewerSession::wake(std::chrono::steady_clock::time_point now) {
    if (fOpen && !fSending) {
        sendNext(now);
    }
}

void ViewerSession::sendNext(std::chrono::steady_clock::time_point now) {
    auto message = fCursor.next(*fFeed, now, weblimits::kWholeFrameInterval);
    if (!message) {
        return;
    }
    fSending = std::move(*message);
    fSocket.async_write(
        boost::asio::buffer(*fSending),
        [self = shared_from_this()](beast::error_code error, std::size_t) { self->onSent(error); });
}

void ViewerSession::onSent(beast::error_code error) {
    fSending.reset();
    if (error) {
        fOpen = false;
        return;
    }
    // Mostly the viewer has the latest already; only one that was slow needs the clock.
    if (fOpen && !fCursor.upToDate(*fFeed)) {
        sendNext(std::chrono::steady_clock::now());
    }
}
