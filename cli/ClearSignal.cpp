#include "cli/ClearSignal.h"

#include <pthread.h>

ClearSignal::ClearSignal(std::function<void()> clear) : fClear(std::move(clear)) {
    sigemptyset(&fSignals);
    sigaddset(&fSignals, SIGUSR1);
    pthread_sigmask(SIG_BLOCK, &fSignals, nullptr);
    // Every signal blocked while the thread starts, so that it inherits none: a stop request must
    // reach the thread that takes those.
    sigset_t all;
    sigset_t before;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &before);
    fTaker = std::thread([this] { takeSignals(); });
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

ClearSignal::~ClearSignal() {
    fQuitting.store(true, std::memory_order_relaxed);
    pthread_kill(fTaker.native_handle(), SIGUSR1);
    fTaker.join();
}

void ClearSignal::takeSignals() {
    for (;;) {
        int signal = 0;
        if (sigwait(&fSignals, &signal) != 0) {
            continue;
        }
        if (fQuitting.load(std::memory_order_relaxed)) {
            return;
        }
        fClear();
    }
}
