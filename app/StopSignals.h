// SIGINT and SIGTERM taken as requests to stop, read by the main thread without a handler.
#pragma once

#include <signal.h>

class StopSignals {
public:
    // Blocks both signals in the calling thread and in every thread it starts afterwards (JACK's
    // among them), so that they stay pending until wait() takes them. Make it before any thread.
    StopSignals();

    // True once a stop signal arrived, waiting up to timeoutMs for one.
    bool wait(int timeoutMs);

private:
    sigset_t fSignals;
    bool fArrived = false;
};
