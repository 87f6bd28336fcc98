// The web view's server: listens on one address, serves the web content and feeds the viewers
// from the snapshot exchange, all on a network thread of its own that the drawing loop never waits on.
#pragma once

#include "web/AddressShares.h"
#include "web/ConnectionBudget.h"
#include "web/ConnectionSlots.h"
#include "web/HostCheck.h"
#include "web/NetworkTypes.h"
#include "web/OverRoutes.h"
#include "web/ViewerHub.h"
#include "web/WebContent.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

class WebServer {
public:
    // Listens on address:port (port 0: a free one) and starts serving, to at most `viewers`
    // WebSocket viewers at once (fewer when the open-file limit leaves less room), answering
    // requests that name this machine or one of `allowedHosts` (HostCheck.h); the over record's
    // requests go to `overs`. Throws std::runtime_error with the reason when the address cannot be
    // listened on.
    WebServer(const std::string& address, unsigned short port, WebContent content, OverRoutes overs,
              std::size_t viewers, const std::vector<std::string>& allowedHosts);
    ~WebServer(); // stops the network thread and closes every connection
    WebServer(const WebServer&) = delete;
    WebServer& operator=(const WebServer&) = delete;

    // The address and port it listens on, port 0 resolved.
    boost::asio::ip::tcp::endpoint endpoint() const { return fEndpoint; }

private:
    void acceptNext();
    void sendFrames();

    WebContent fContent;
    OverRoutes fOvers;
    HostCheck fHosts;
    ConnectionBudget fBudget;
    ViewerHub fViewers;
    ConnectionSlots fConnections;
    AddressShares fShares;
    // Declared after what the sessions use, so that the sessions it still holds end first. Its
    // sockets and timers are used by the network thread alone (and by this object before the
    // thread starts and after it ends), so no operation on them need take a lock: only stop()
    // comes from another thread, and the scheduler keeps its lock for that.
    boost::asio::io_context fNetwork{BOOST_ASIO_CONCURRENCY_HINT_UNSAFE_IO};
    network::Acceptor fAcceptor;
    boost::asio::ip::tcp::endpoint fEndpoint;
    boost::asio::steady_timer fAcceptPause;
    boost::asio::steady_timer fFrameTimer;
    std::chrono::steady_clock::time_point fLastFrameSent;
    LevelSnapshot fSeen; // the state last looked at
    std::thread fThread;
};
