// The over record's part of the web view: GET /overs.json and /history.json?channel=N, and
// POST /overs/clear, the one request that changes anything, and only the over latches: it is taken
// from the page itself alone (its own origin, a JSON body), at most ten a second from one address,
// and never with --web-read-only. Used on the network thread alone.
#pragma once

#include "live/LatchClears.h"
#include "live/LevelHistory.h"
#include "live/SnapshotExchange.h"
#include "web/ClearRate.h"
#include "web/ViewLayout.h"
#include "web/WebContent.h"

#include <array>
#include <string>

class OverRoutes {
public:
    struct Sources {
        const SnapshotExchange& exchange; // the record, as the reading loop last offered it
        const LevelHistory& history;
        LatchClears& clears;
    };

    OverRoutes(const ViewLayout& layout, Sources sources, bool readOnly);

    // Whether the request's path is one of these routes.
    static bool handles(const WebContent::Request& request);

    // The answer to a request that handles(); `peer` is the address it came from.
    WebContent::Response respond(const WebContent::Request& request, const boost::asio::ip::address& peer);

private:
    WebContent::Response clear(const WebContent::Request& request, const boost::asio::ip::address& peer);
    WebContent::Response history(const WebContent::Request& request) const;

    std::array<std::string, 64> fLabels;
    Sources fSources;
    bool fReadOnly;
    ClearRate fRate;
};
