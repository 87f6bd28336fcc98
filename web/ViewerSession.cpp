#include "web/ViewerSession.h"

#include "web/WebLimits.h"

#include <boost/asio/buffer.hpp>

namespace beast = boost::beast;
namespace websocket = boost::beast::websocket;

ViewerSession::ViewerSession(beast::tcp_stream&& stream, std::unique_ptr<AddressShares::Share> share)
    : fSocket(std::move(stream)), fShare(std::move(share)), fIncoming(weblimits::kViewerMessageBytes) {}

void ViewerSession::accept(const WebContent::Request& request, Frame first) {
    // The WebSocket keeps its own time: pings a quiet viewer and closes one that stays silent.
    beast::get_lowest_layer(fSocket).expires_never();
    beast::error_code ignored; // a system that keeps its own size serves as well
    beast::get_lowest_layer(fSocket).socket().set_option(
        boost::asio::socket_base::send_buffer_size(weblimits::kViewerSendBufferBytes), ignored);
    websocket::stream_base::timeout timeouts =
        websocket::stream_base::timeout::suggested(beast::role_type::server);
    timeouts.idle_timeout = weblimits::kViewerIdle;
    timeouts.keep_alive_pings = true;
    fSocket.set_option(timeouts);
    fSocket.set_option(websocket::stream_base::decorator(
        [](websocket::response_type& response) { response.set(beast::http::field::server, "domeGauge64"); }));
    fSocket.read_message_max(weblimits::kViewerMessageBytes);
    fWaiting = std::move(first);
    fSocket.async_accept(request,
                         [self = shared_from_this()](beast::error_code error) { self->onAccept(error); });
}

void ViewerSession::onAccept(beast::error_code error) {
    if (error) {
        return;
    }
    fOpen = true;
    readAndDiscard();
    if (fWaiting) {
        send(std::move(fWaiting));
    }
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

void ViewerSession::offer(Frame frame) {
    if (!fOpen || fSending) {
        fWaiting = std::move(frame);
        return;
    }
    send(std::move(frame));
}

void ViewerSession::send(Frame frame) {
    fSending = std::move(frame);
    fWaiting.reset();
    fSocket.text(true);
    fSocket.async_write(
        boost::asio::buffer(*fSending),
        [self = shared_from_this()](beast::error_code error, std::size_t) { self->onSent(error); });
}

void ViewerSession::onSent(beast::error_code error) {
    fSending.reset();
    if (error) {
        fOpen = false;
        fWaiting.reset();
        return;
    }
    if (fOpen && fWaiting) {
        send(std::move(fWaiting));
    }
}
