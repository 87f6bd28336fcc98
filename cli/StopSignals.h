// SIGINT and SIGTERM taken as requests to stop, by a thread of their own. Until the program holds
// something that must be closed cleanly (a JACK client), a request ends it at once, whatever the
// main thread is waiting for; from then on the request is kept for the main thread to act on.
#pragma once

#include <signal.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

class StopSignals {
public:
    // Blocks both signals in the calling thread and in every thread it starts afterwards (JACK's
    // among them), so that only the signal thread takes them. Make it before any other thread.
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // From now on a request is only kept for wait(): call it before opening what must be closed.
    // Before, a request ends the program with status 128 + the signal's number (130 for Ctrl-C,
    // 143 for SIGTERM), as a shell reports a program the signal ended.
    void deferStops();

    // True once a stop was requested, waiting up to timeoutMs for one.
    bool wait(int timeoutMs);

private:
    void takeSignals();

    sigset_t fSignals;
    std::mutex fMutex;
    std::condition_variable fArrival;
    bool fDeferred = false; // guarded by fMutex
    bool fQuitting = false; // guarded by fMutex: the destructor's own signal ends the thread
    // Relaxed: a lone flag, set under fMutex for the waiting side; the frame loop polls it.
    std::atomic<bool> fArrived{false};
    std::thread fTaker;
};
