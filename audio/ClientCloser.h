// Closes a JACK client on a thread of its own. Closing the client of a server that died waits
// inside libjack, holding the lock that every opening takes, and now and then never returns: the
// owner's loop, and the program's exit, must not wait with it.
#pragma once

#include "controls/RuntimeExport.h"

#include <jack/jack.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

class DOMEGAUGE_API ClientCloser {
public:
    // Starts closing `client` (nothing when it is null).
    explicit ClientCloser(jack_client_t* client);
    // The same with work of the caller's own that may wait inside libjack as a close does (a
    // client's stop at the exit), or that stands in for libjack.
    explicit ClientCloser(std::function<void()> close);
    // Joins a close that has ended; one that has not is left to end with the process.
    ~ClientCloser();
    ClientCloser(const ClientCloser&) = delete;
    ClientCloser& operator=(const ClientCloser&) = delete;

    // True once the close returned. Any thread; never waits.
    bool closed() const { return fClosed->load(std::memory_order_acquire); } // what it freed is seen
    // Waits at most `limit` for the close to return; whether it did.
    bool closedWithin(std::chrono::milliseconds limit) const;

private:
    // Shared with the thread, which may outlive this object.
    std::shared_ptr<std::atomic<bool>> fClosed = std::make_shared<std::atomic<bool>>(false);
    std::thread fThread;
};
