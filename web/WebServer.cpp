#include "web/WebServer.h"

#include "web/HttpSession.h"
#include "web/PeerAddress.h"
#include "web/WebLimits.h"

#include <boost/asio/ip/address.hpp>
#include <boost/system/system_error.hpp>

#include <iostream>
#include <stdexcept>

namespace net = boost::asio;
using tcp = boost::asio::ip::tcp;

namespace {

// The address to listen on; an unreadable one is refused where the server opens it.
net::ip::address listening(const std::string& address) {
    boost::system::error_code unreadable;
    return net::ip::make_address(address, unreadable);
}

} // namespace

WebServer::WebServer(const std::string& address, unsigned short port, WebContent content, OverRoutes overs,
                     std::size_t viewers, const std::vector<std::string>& allowedHosts)
    : fContent(std::move(content)), fOvers(std::move(overs)), fHosts(listening(address), allowedHosts),
      fBudget(connectionBudgetNow(viewers, weblimits::kConnections)), fViewers(fBudget.viewers),
      fConnections(fBudget.connections), fShares(weblimits::kConnectionsPerAddress),
      fAcceptor(fNetwork.get_executor()), fAcceptPause(fNetwork), fFrameTimer(fNetwork) {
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
    if (fBudget.viewers < viewers) {
        std::cerr << "domeGauge64: web: room for " << fBudget.viewers << " viewers and "
                  << fBudget.connections << " connections within the limit of open files" << std::endl;
    }
    // New viewers always find a state to start from, changed or not.
    fViewers.publish(fContent.levels());
    acceptNext();
    sendFrames();
    fThread = std::thread([this] { fNetwork.run(); });
}

WebServer::~WebServer() {
    fNetwork.stop();
    fThread.join();
}

void WebServer::acceptNext() {
    fAcceptor.async_accept([this](boost::system::error_code error, network::Socket socket) {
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
        boost::system::error_code gone;
        const tcp::endpoint peer = socket.remote_endpoint(gone);
        auto share = gone ? nullptr : fShares.take(plainAddress(peer.address()));
        auto slot = share ? fConnections.take() : nullptr;
        if (slot) {
            std::make_shared<HttpSession>(std::move(socket), std::move(share), std::move(slot), fContent,
                                          fOvers, fHosts, fViewers)
                ->start();
        }
        // Else the socket closes as it goes out of scope: too many are open already, from its
        // address or from all.
        acceptNext();
    });
}

// The levels go to the viewers when what they show changed, as soon as the frame interval allows,
// and not at all while nothing changes. Looking far more often than frames may go keeps a change
// from waiting for a turn of its own besides.
void WebServer::sendFrames() {
    const auto now = std::chrono::steady_clock::now();
    if (now - fLastFrameSent >= weblimits::kFrameInterval) {
        const std::optional<std::string> changed = fContent.changedLevels(fSeen);
        if (changed && fViewers.publish(*changed)) {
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
