// Sends the levels over OSC from a thread of its own: /NAME/running with int32 1 or 0 whenever the
// meter starts or stops running and at least once a second; while it runs, /NAME/levels with the
// 64 levels in dB as float32 when they changed (at most 30 times a second, and at least once a
// second); and /NAME/over with (channel, count) as int32 whenever a meter's over latch is set or
// reset. With true peak, /NAME/levels carries each meter's last reading instead, in dBTP. A meter
// whose reading loop published nothing for a second is not running, whatever it last said: a
// receiver is never left holding levels that stopped meaning anything.
// NAME is the client name with what OSC gives meaning replaced (OscAddress.h).
#pragma once

#include "live/SnapshotExchange.h"

#include <lo/lo.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

class OscSender {
public:
    // Sends to host:port over UDP. Throws std::runtime_error when the host cannot be resolved.
    OscSender(const std::string& host, const std::string& port, const std::string& clientName,
              const SnapshotExchange& exchange);
    ~OscSender(); // stops the thread
    OscSender(const OscSender&) = delete;
    OscSender& operator=(const OscSender&) = delete;

private:
    void run();
    void sendLevels(const LevelSnapshot& snapshot);
    void sendRunning(bool running);
    void sendOver(int channel, int count);

    lo_address fTarget;
    std::string fLevelsPath;
    std::string fRunningPath;
    std::string fOverPath;
    const SnapshotExchange& fExchange;
    std::mutex fStopLock;
    std::condition_variable fStopped;
    bool fStopping = false; // guarded by fStopLock
    std::thread fThread;
};
