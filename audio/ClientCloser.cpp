/*
 * Runs a close on its own thread, which reports its end through a shared flag.
 */
#include "audio/ClientCloser.h"

#include <thread>

ClientCloser::ClientCloser(jack_client_t* client)
    : ClientCloser([client] {
          if (client) {
              jack_client_close(client);
          }
      }) {}

// Relies on fClosed being declared before fThread: the lambda copies it.
ClientCloser::ClientCloser(std::function<void()> close)
    : fThread([closed = fClosed, close = std::move(close)] {
          close();
          closed->store(true, std::memory_order_release);
      }) {}

bool ClientCloser::closedWithin(std::chrono::milliseconds limit) const {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!closed() && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // A close that ended during the last sleep still counts.
    return closed();
}

ClientCloser::~ClientCloser() {
    if (closed()) {
        fThread.join();
    } else {
        // Destroying a std::thread that is still joinable would call std::terminate.
        fThread.detach();
    }
}
