/*
 * Counts requests by address in windows of one second that open with a first request; the eleventh
 * is refused, and refused ones count without prolonging the window.
 */
#include "web/ClearRate.h"

namespace {

constexpr std::chrono::seconds kWindow{1};

} // namespace

bool ClearRate::allow(const boost::asio::ip::address& peer, Clock::time_point now) {
    if (fWindows.size() >= kAddresses && !fWindows.contains(peer)) {
        std::erase_if(fWindows, [now](const auto& entry) { return now - entry.second.start >= kWindow; });
        if (fWindows.size() >= kAddresses) {
            fWindows.erase(fWindows.begin());
        }
    }
    Window& window = fWindows[peer];
    if (window.count == 0 || now - window.start >= kWindow) {
        window = {now, 0};
    }
    return ++window.count <= kPerSecond;
}
