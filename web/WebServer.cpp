#include "web/WebServer.h"

#include "web/HttpSession.h"
#include "web/WebLimits.h"

#include <boost/asio/ip/address.hpp>
#include <boost/system/system_error.hpp>

#include <iostream>
#include <stdexcept>

namespace net = boost::asio;
using tcp = boost::asio::ip::tcp;

WebServer::WebServer(const std::string& address, unsigned short port, WebContent content, std::size_t viewers)
    : fContent(std::move(content)), fViewers(viewers), fConnections(weblimits::kConnections),
      fAcceptor(fNetwork), fAcceptPause(fNetwork), fFrameTimer(fNetwork) {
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
            std::make_shared<HttpSession>(std::move(socket), std::move(slot), fContent, fViewers)->start();
        }
        // Else the socket closes as it goes out of scope: too many are open already.
        acceptNext();
    });
}

// The levels go to the viewers when what they show changed, and unchanged at least once a second;
// the timer restarts from now, so that a late turn never makes two frames in a row.
void WebServer::sendFrames() {
    std::string frame = fContent.levels();
    const auto now = std::chrono::steady_clock::now();
    if (!fViewers.latest() || *fViewers.latest() != frame ||
        now - fLastFrameSent >= weblimits::kLongestSilence) {
        fViewers.broadcast(std::make_shared<const std::string>(std::move(frame)));
        fLastFrameSent = now;
    }
    fFrameTimer.expires_after(weblimits::kFrameInterval);
    fFrameTimer.async_wait([this](boost::system::error_code error) {
        if (!error) {
            sendFrames();
        }
    });
}
