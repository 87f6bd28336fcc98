#include "web/RefusalReport.h"

#include <unistd.h>

#include <chrono>
#include <string>

namespace {

constexpr std::chrono::seconds kReportInterval{1};
// Long enough for a line to reach a standard error that is read, far shorter than a user waits.
constexpr std::chrono::milliseconds kLongestWaitAtExit{200};

} // namespace

RefusalReport::RefusalReport(std::size_t limit) : fThread([state = fState, limit] { tell(*state, limit); }) {}

RefusalReport::~RefusalReport() {
    std::unique_lock lock(fState->lock);
    fState->stopping = true;
    fState->changed.notify_all();
    if (fState->changed.wait_for(lock, kLongestWaitAtExit, [this] { return fState->finished; })) {
        lock.unlock();
        fThread.join();
    } else {
        fThread.detach();
    }
}

void RefusalReport::tell(State& state, std::size_t limit) {
    std::unique_lock lock(state.lock);
    while (!state.changed.wait_for(lock, kReportInterval, [&] { return state.stopping; })) {
        const std::size_t refused = state.refused.exchange(0, std::memory_order_relaxed);
        if (refused == 0) {
            continue;
        }
        const std::string line = "domeGauge64: web: refused " + std::to_string(refused) +
                                 (refused == 1 ? " viewer" : " viewers") + " in the last second (limit " +
                                 std::to_string(limit) + ")\n";
        lock.unlock();
        // Written past the stream library, whose lock a blocked write would hold for everyone.
        [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, line.data(), line.size());
        lock.lock();
    }
    state.finished = true;
    state.changed.notify_all();
}
