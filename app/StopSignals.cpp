/*
 * Blocks the stop signals, then polls for a pending one and remembers it, because taking a signal
 * removes it.
 */
#include "app/StopSignals.h"

#include <cerrno>
#include <ctime>
#include <pthread.h>

StopSignals::StopSignals() {
    sigemptyset(&fSignals);
    sigaddset(&fSignals, SIGINT);
    sigaddset(&fSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &fSignals, nullptr);
}

bool StopSignals::wait(int timeoutMs) {
    if (fArrived) {
        return true;
    }
    const timespec timeout{timeoutMs / 1000, (timeoutMs % 1000) * 1000000L};
    int taken;
    // An interrupted wait starts again with the full timeout; running out of time gives -1 with
    // EAGAIN and ends the loop.
    do {
        taken = sigtimedwait(&fSignals, nullptr, &timeout);
    } while (taken < 0 && errno == EINTR);
    fArrived = taken > 0;
    return fArrived;
}
