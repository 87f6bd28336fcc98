// Refused viewers, counted where they are refused and told at most once a second in one line on
// standard error, by a thread of its own: the network thread never writes, so a flood of refusals
// neither floods the log nor stalls the view when nobody reads standard error.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <thread>

class RefusalReport {
public:
    explicit RefusalReport(std::size_t limit);
    // Never waits on a write: a thread still blocked in one is left to end with the process.
    ~RefusalReport();
    RefusalReport(const RefusalReport&) = delete;
    RefusalReport& operator=(const RefusalReport&) = delete;

    // Any thread; never waits.
    void refused() { fState->refused.fetch_add(1, std::memory_order_relaxed); } // a count, orders nothing

private:
    // Shared with the thread, which may outlive this object while it is blocked in a write.
    struct State {
        std::atomic<std::size_t> refused{0};
        std::mutex lock;
        std::condition_variable changed;
        bool stopping = false; // guarded by lock
        bool finished = false; // guarded by lock
    };
    static void tell(State& state, std::size_t limit);

    std::shared_ptr<State> fState = std::make_shared<State>();
    std::thread fThread;
};
