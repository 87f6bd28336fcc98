// The viewers watching, and the latest frame each is offered. Used on the network thread alone.
#pragma once

#include "web/RefusalReport.h"
#include "web/ViewerSession.h"

#include <memory>
#include <vector>

class ViewerHub {
public:
    explicit ViewerHub(std::size_t limit) : fLimit(limit), fRefusals(limit) {}

    // True when no viewer may join: as many are watching, or still opening, as the limit allows.
    bool full();
    // One more that found it full, for the log's count.
    void refused() { fRefusals.refused(); }
    // Counts the viewer from now on, until it ends; it is first sent the latest frame.
    void join(const std::shared_ptr<ViewerSession>& viewer, const WebContent::Request& request);
    // Offers a frame to every viewer, and keeps it for those that join later.
    void broadcast(ViewerSession::Frame frame);

private:
    std::size_t fLimit;
    // Not owned: a viewer ends when its connection does, and then drops out of this list.
    std::vector<std::weak_ptr<ViewerSession>> fViewers;
    ViewerSession::Frame fLatest;
    RefusalReport fRefusals;
};
