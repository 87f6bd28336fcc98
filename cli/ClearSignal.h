// SIGUSR1 taken as a request to clear every over latch, by a thread of its own, so that a meter
// without a window can be cleared from a shell or a service manager (systemctl kill -s USR1).
#pragma once

#include <signal.h>

#include <atomic>
#include <functional>
#include <thread>

class ClearSignal {
public:
    // Blocks the signal in the calling thread and in every thread it starts afterwards, so that
    // only this one takes it: make it before any other thread, the stop signals' included. Its own
    // thread takes no other signal, and calls `clear` at each arrival: it must not block.
    explicit ClearSignal(std::function<void()> clear);
    ~ClearSignal();
    ClearSignal(const ClearSignal&) = delete;
    ClearSignal& operator=(const ClearSignal&) = delete;

private:
    void takeSignals();

    std::function<void()> fClear;
    sigset_t fSignals;
    // Relaxed: the destructor sets it before the signal that wakes the thread, which then reads it.
    std::atomic<bool> fQuitting{false};
    std::thread fTaker;
};
