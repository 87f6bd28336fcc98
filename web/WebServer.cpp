#include "web/WebServer.h"

#include "web/HttpSession.h"
#include "web/WebLimits.h"

#include <boost/asio/ip/address.hpp>
#include <boost/system/system_error.hpp>

#include <iostream>
#include <stdexcept>

namespace net = boost::asio;
using tcp = boost::asio::ip::tcp;

WebServer::WebServer(const std::string& address, unsigned short port, WebContent content, OverRoutes overs,
                     std::size_t viewers)
    : fContent(std::move(content)), fOvers(std::move(overs)), fViewers(viewers),
      fConnections(weblimits::kConnections), fAcceptor(fNetwork), fAcceptPause(fNetwork),
      fFrameTimer(fNetwork) {
    try {
        const tcp::endpoint wanted(net::ip::make_address(address), port);
        fAcceptor.open(wanted.protocol());
        fAcceptor.set_option(net::socket_base::reuse_address(true));
        fAcceptor.bind(wanted);
        fAcceptor.listen(net::socket_base::max_listen_connections);
        fEndpoint = fAcceptor.local_endpoint();
    } catch (const boost::system::system_error& error) {
        throw std::runtime_error(error.code().message());
    }
    // New viewers always find a frame to start from, changed or not.
    fViewers.broadcast(std::make_shared<const std::string>(fContent.levels()));
    acceptNext();
    sendFrames();
    fThread = std::thread([this] { fNetwork.run(); });
}

WebServer::~WebServer() {
    fNetwork.stop();
    fThread.join();
}

void WebServer::acceptNext() {
    fAcceptor.async_accept([this](boost::system::error_code error, tcp::socket socket) {
        if (error) {
            // Out of files, mostly: accepting again at once would only spin.
            fAcceptPause.expires_after(std::chrono::milliseconds(100));
            fAcceptPause.async_wait([this](boost::system::error_code paused) {
                if (!paused) {
                    acceptNext();
                }
            });
            return;
        }
        if (auto slot = fConnections.take()) {
            std::make_shared<HttpSession>(std::move(socket), std::move(slot), fContent, fOvers, fViewers)
                ->start();
        }
        // Else the socket closes as it goes out of scope: too many are open already.
        acceptNext();
    });
}

// The levels go to the viewers when what they show changed, as soon as the frame interval allows,
// and unchanged at least once a second. Looking far more often than frames may go keeps a change
// from waiting for a turn of its own besides.
void WebServer::sendFrames() {
    const auto now = std::chrono::steady_clock::now();
    const auto sinceSent = now - fLastFrameSent;
    if (sinceSent >= weblimits::kFrameInterval) {
        std::optional<std::string> changed = fContent.changedLevels(fSeen);
        if (changed && (!fViewers.latest() || *fViewers.latest() != *changed)) {
            fViewers.broadcast(std::make_shared<const std::string>(std::move(*changed)));
            fLastFrameSent = now;
        } else if (sinceSent >= weblimits::kLongestSilence && fViewers.latest()) {
            fViewers.broadcast(fViewers.latest());
            fLastFrameSent = now;
        }
    }
    fFrameTimer.expires_after(weblimits::kChangeLookInterval);
    fFrameTimer.async_wait([this](boost::system::error_code error) {
        if (!error) {
            sendFrames();
        }
    });
}
