/*
 * Serves one HTTP connection as a loop of asynchronous steps: readRequest waits for a request,
 * onRequest checks and routes it, and reply writes the answer, then reads again or closes. One
 * operation is pending at a time, and its handler holds a shared_ptr to the session, so the
 * session has to be owned by one before readRequest and goes when no handler is left. A viewer's
 * upgrade leaves the loop by handing the socket to a ViewerSession.
 */
#include "web/HttpSession.h"

#include "web/WebLimits.h"
#include "web/WebSocketKey.h"

#include <boost/beast/http/error.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/write.hpp>
#include <boost/beast/websocket/rfc6455.hpp>

namespace beast = boost::beast;
namespace http = boost::beast::http;

namespace {

// The status a request that could not be read gets, or none when the connection just went away.
std::optional<http::status> statusForReadError(beast::error_code error) {
    // In these cases the peer has left, the time is up or the operation was cancelled, so nobody
    // is waiting for an answer.
    if (error == http::error::end_of_stream || error == beast::error::timeout ||
        error == boost::asio::error::connection_reset || error == boost::asio::error::operation_aborted) {
        return std::nullopt;
    }
    if (error == http::error::header_limit) {
        return http::status::request_header_fields_too_large;
    }
    if (error == http::error::body_limit) {
        return http::status::payload_too_large;
    }
    return http::status::bad_request;
}

} // namespace

HttpSession::HttpSession(network::Socket&& socket, std::unique_ptr<AddressShares::Share> share,
                         std::unique_ptr<ConnectionSlots::Slot> slot, const WebContent& content,
                         OverRoutes& overs, const HostCheck& hosts, ViewerHub& viewers)
    : fStream(std::move(socket)), fBuffer(weblimits::kHeaderBytes + weblimits::kBodyBytes),
      fShare(std::move(share)), fSlot(std::move(slot)),
      fEnd(std::chrono::steady_clock::now() + weblimits::kConnectionLifetime), fContent(content),
      fOvers(overs), fHosts(hosts), fViewers(viewers) {}

void HttpSession::readRequest() {
    // A Beast parser reads a single message, so each request needs a new one. fBuffer stays, as it
    // may already hold the start of the next request.
    fParser.emplace();
    fParser->header_limit(weblimits::kHeaderBytes);
    fParser->body_limit(weblimits::kBodyBytes);
    // Idle time never extends past fEnd. The deadline covers the reply too, since it is not set
    // again until the next read.
    fStream.expires_at(std::min(std::chrono::steady_clock::now() + weblimits::kIdle, fEnd));
    http::async_read(
        fStream, fBuffer, *fParser,
        [self = shared_from_this()](beast::error_code error, std::size_t) { self->onRequest(error); });
}

void HttpSession::onRequest(beast::error_code error) {
    if (error) {
        if (const auto code = statusForReadError(error)) {
            // What could not be read cannot be trusted to end where it seems to: answer, then close.
            reply(WebContent::status(*code, 11, false));
        } else {
            close();
        }
        return;
    }
    const WebContent::Request& request = fParser->get();
    beast::error_code gone;
    const auto reached = fStream.socket().local_endpoint(gone).address();
    // The host check precedes all routing, upgrades included. Without a local address there is
    // nothing to compare with, so that is refused as well.
    if (gone || !fHosts.allows(request, reached)) {
        reply(WebContent::status(http::status::forbidden, request.version(), false));
        return;
    }
    // An upgrade asked for on another path is answered as an ordinary request.
    if (beast::websocket::is_upgrade(request) &&
        WebContent::pathOf(request.target()) == WebContent::kViewerPath) {
        upgrade(request);
        return;
    }
    if (OverRoutes::handles(request)) {
        beast::error_code ignored;
        reply(fOvers.respond(request, fStream.socket().remote_endpoint(ignored).address()));
        return;
    }
    reply(fContent.respond(request));
}

void HttpSession::upgrade(const WebContent::Request& request) {
    if (!isWebSocketKey(request[http::field::sec_websocket_key])) {
        reply(WebContent::status(http::status::bad_request, request.version(), false));
        return;
    }
    if (fViewers.full()) {
        fViewers.refused();
        reply(WebContent::status(http::status::service_unavailable, request.version(), false));
        return;
    }
    // The address share moves on with the socket, so the viewer still counts against its peer's
    // cap, while the plain connection's slot is freed with this session. fStream has no connection
    // afterwards, and `request` lies in fParser, so it lasts only as long as the session.
    fViewers.join(std::make_shared<ViewerSession>(fStream.release_socket(), std::move(fShare)), request);
}

void HttpSession::reply(WebContent::Response response) {
    // Kept in a member because async_write needs the message to stay alive until its handler runs.
    fResponse = std::move(response);
    if (std::chrono::steady_clock::now() >= fEnd) {
        fResponse->keep_alive(false);
    }
    http::async_write(fStream, *fResponse, [self = shared_from_this()](beast::error_code error, std::size_t) {
        // Read before the reset, which destroys the response.
        const bool keepAlive = self->fResponse->keep_alive();
        self->fResponse.reset();
        if (error || !keepAlive) {
            self->close();
            return;
        }
        self->readRequest();
    });
}

void HttpSession::close() {
    beast::error_code ignored;
    // Ends only the sending side, after what was already written; the socket itself closes when
    // the session is destroyed.
    fStream.socket().shutdown(network::Socket::shutdown_send, ignored);
}
