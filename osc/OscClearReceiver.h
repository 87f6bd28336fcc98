// --osc-listen: receives /NAME/clear over UDP on a thread of its own and hands each request to the
// latch clears. Whatever else arrives is ignored and counted, and never holds the thread up: a
// packet is read whole or not at all.
#pragma once

#include "live/LatchClears.h"

#include <cstdint>
#include <string>
#include <thread>

class OscClearReceiver {
public:
    // Listens on host:port (port 0: a free one) for /NAME/clear, NAME being the client name as the
    // levels' addresses carry it. Throws std::runtime_error with the reason when it cannot.
    OscClearReceiver(const std::string& host, unsigned short port, const std::string& name,
                     LatchClears& clears);
    ~OscClearReceiver(); // stops the thread, if stop() did not
    OscClearReceiver(const OscClearReceiver&) = delete;
    OscClearReceiver& operator=(const OscClearReceiver&) = delete;

    unsigned short port() const { return fPort; }
    const std::string& path() const { return fPath; }
    // Ends the thread; how many packets it ignored.
    std::uint64_t stop();

private:
    void run();

    std::string fPath;
    LatchClears& fClears;
    int fSocket = -1;
    int fWake = -1; // an eventfd the destructor writes to
    unsigned short fPort = 0;
    std::uint64_t fIgnored = 0; // the thread's own until it ends
    std::thread fThread;
};
