/*
 * A thread of its own sits in sigwait() and turns each signal into an immediate exit or a lasting
 * flag, with fMutex ordering that choice against deferStops() and the destructor.
 */
#include "cli/StopSignals.h"

#include <pthread.h>

#include <chrono>
#include <cstdlib>

StopSignals::StopSignals() {
    sigemptyset(&fSignals);
    sigaddset(&fSignals, SIGINT);
    sigaddset(&fSignals, SIGTERM);
    // Comes before the thread starts, because a new thread inherits the mask.
    pthread_sigmask(SIG_BLOCK, &fSignals, nullptr);
    fTaker = std::thread([this] { takeSignals(); });
}

StopSignals::~StopSignals() {
    {
        const std::lock_guard lock(fMutex);
        fQuitting = true;
    }
    // Wakes the thread from sigwait(), or join() would hang; fQuitting is already set, so this
    // SIGTERM is not taken as a request.
    pthread_kill(fTaker.native_handle(), SIGTERM);
    fTaker.join();
}

void StopSignals::deferStops() {
    const std::lock_guard lock(fMutex);
    fDeferred = true;
}

bool StopSignals::wait(int timeoutMs) {
    if (fArrived.load(std::memory_order_relaxed) || timeoutMs <= 0) {
        return fArrived.load(std::memory_order_relaxed);
    }
    std::unique_lock lock(fMutex);
    // The predicate also catches a stop that came between the check above and the lock.
    fArrival.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                      [this] { return fArrived.load(std::memory_order_relaxed); });
    return fArrived.load(std::memory_order_relaxed);
}

void StopSignals::takeSignals() {
    for (;;) {
        int signal = 0;
        if (sigwait(&fSignals, &signal) != 0) {
            continue;
        }
        const std::lock_guard lock(fMutex);
        if (fQuitting) {
            return;
        }
        if (!fDeferred) {
            // Nothing is open that needs closing, and the main thread may be stuck in a library.
            std::_Exit(128 + signal);
        }
        fArrived.store(true, std::memory_order_relaxed);
        fArrival.notify_all();
    }
}
