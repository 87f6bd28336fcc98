/*
 * Counts live viewers against the limit and wakes them when the feed takes a new state; they are
 * held weakly, so full() sweeps out the ended ones before comparing.
 */
#include "web/ViewerHub.h"

#include <algorithm>
#include <chrono>

bool ViewerHub::full() {
    std::erase_if(fViewers, [](const std::weak_ptr<ViewerSession>& viewer) { return viewer.expired(); });
    return fViewers.size() >= fLimit;
}

void ViewerHub::join(const std::shared_ptr<ViewerSession>& viewer, const WebContent::Request& request) {
    fViewers.push_back(viewer);
    viewer->accept(request, fFeed);
}

bool ViewerHub::publish(const std::string& state) {
    if (!fFeed.publish(state)) {
        return false;
    }
    const auto now = std::chrono::steady_clock::now();
    for (const auto& weak : fViewers) {
        // The locked pointer keeps the viewer alive through the call.
        if (const auto viewer = weak.lock()) {
            viewer->wake(now);
        }
    }
    return true;
}
