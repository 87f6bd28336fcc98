// The viewers watching, and the feed of states they follow. Used on the network thread alone.
#pragma once

#include "web/RefusalReport.h"
#include "web/ViewerSession.h"

#include <memory>
#include <vector>

class ViewerHub {
public:
    explicit ViewerHub(std::size_t limit) : fLimit(limit), fFeed({"age"}), fRefusals(limit) {}

    // True when no viewer may join: as many are watching, or still opening, as the limit allows.
    bool full();
    // One more that found it full, for the log's count.
    void refused() { fRefusals.refused(); }
    // Counts the viewer from now on, until it ends; it is first sent the latest state whole.
    void join(const std::shared_ptr<ViewerSession>& viewer, const WebContent::Request& request);
    // A new state for every viewer, and for those that join later. False when it changes nothing
    // a viewer is shown: then nothing is sent.
    bool publish(const std::string& state);

private:
    std::size_t fLimit;
    // Not owned: a viewer ends when its connection does, and then drops out of this list.
    std::vector<std::weak_ptr<ViewerSession>> fViewers;
    DeltaFeed fFeed;
    RefusalReport fRefusals;
};
