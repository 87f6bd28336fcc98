// One HTTP connection: reads requests within the limits and its lifetime, refuses those another
// site's page could have sent, answers the rest from the web content, and hands a WebSocket
// upgrade on /levels to a viewer session while there is room for one.
#pragma once

#include "web/AddressShares.h"
#include "web/ConnectionSlots.h"
#include "web/HostCheck.h"
#include "web/NetworkTypes.h"
#include "web/OverRoutes.h"
#include "web/ViewerHub.h"
#include "web/WebContent.h"

#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/parser.hpp>

#include <chrono>
#include <memory>
#include <optional>

// Used on the network thread alone.
class HttpSession : public std::enable_shared_from_this<HttpSession> {
public:
    // `share`: its peer's, passed on to a viewer it becomes; `slot`: its place among plain connections.
    HttpSession(network::Socket&& socket, std::unique_ptr<AddressShares::Share> share,
                std::unique_ptr<ConnectionSlots::Slot> slot, const WebContent& content, OverRoutes& overs,
                const HostCheck& hosts, ViewerHub& viewers);

    void start() { readRequest(); }

private:
    void readRequest();
    void onRequest(boost::beast::error_code error);
    void upgrade(const WebContent::Request& request);
    void reply(WebContent::Response response);
    void close();

    network::TimedStream fStream;
    boost::beast::flat_buffer fBuffer;
    std::optional<boost::beast::http::request_parser<boost::beast::http::string_body>> fParser;
    std::unique_ptr<AddressShares::Share> fShare;
    std::unique_ptr<ConnectionSlots::Slot> fSlot;
    std::chrono::steady_clock::time_point fEnd; // of its lifetime
    const WebContent& fContent;
    OverRoutes& fOvers;
    const HostCheck& fHosts;
    ViewerHub& fViewers;
    std::optional<WebContent::Response> fResponse; // kept alive while it is written
};
