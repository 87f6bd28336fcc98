#include "audio/ClientCloser.h"

ClientCloser::ClientCloser(jack_client_t* client)
    : ClientCloser([client] {
          if (client) {
              jack_client_close(client);
          }
      }) {}

ClientCloser::ClientCloser(std::function<void()> close)
    : fThread([closed = fClosed, close = std::move(close)] {
          close();
          closed->store(true, std::memory_order_release);
      }) {}

ClientCloser::~ClientCloser() {
    if (closed()) {
        fThread.join();
    } else {
        fThread.detach();
    }
}
