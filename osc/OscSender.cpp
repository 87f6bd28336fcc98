/*
 * Looks at the snapshot exchange about thirty times a second on one thread and sends what differs
 * from the previous frame. Each frame keeps a fixed order: over counts, then the running state,
 * then the levels while the meter runs. The previous snapshot and the two send times are local to
 * run(), so only the stop flag needs the lock.
 */
#include "osc/OscSender.h"

#include "osc/OscAddress.h"

#include <array>
#include <chrono>
#include <iostream>
#include <stdexcept>

namespace {

using Clock = std::chrono::steady_clock;
// Rounded up to stay under the limit: 33,334 microseconds give 29.9994 frames a second, where
// 33,333 would give slightly more than 30.
constexpr std::chrono::microseconds kFrameInterval{33'334};
constexpr std::chrono::seconds kLongestSilence{1};

// What /NAME/levels carries: the levels now, or with true peak each meter's last reading.
const std::array<float, LevelSnapshot::kMeters>& sentLevels(const LevelSnapshot& snapshot) {
    return snapshot.truePeak ? snapshot.latest : snapshot.levels;
}

} // namespace

OscSender::OscSender(const std::string& host, const std::string& port, const std::string& clientName,
                     const SnapshotExchange& exchange)
    : fTarget(lo_address_new(host.c_str(), port.c_str())),
      fLevelsPath("/" + oscAddressPart(clientName) + "/levels"),
      fRunningPath("/" + oscAddressPart(clientName) + "/running"),
      fOverPath("/" + oscAddressPart(clientName) + "/over"), fExchange(exchange) {
    if (!fTarget) {
        throw std::runtime_error("cannot make an address of " + host + ":" + port);
    }
    fThread = std::thread([this] { run(); });
}

OscSender::~OscSender() {
    {
        // Without the lock the flag could change between the thread's test of it and its wait, and
        // the notification would be missed.
        std::lock_guard lock(fStopLock);
        fStopping = true;
    }
    fStopped.notify_one();
    fThread.join();
    // Only after the join, since the thread sends to this address until it ends.
    lo_address_free(fTarget);
}

void OscSender::run() {
    LevelSnapshot sent;
    bool anySent = false;
    Clock::time_point levelsSent;
    Clock::time_point runningSent;
    std::unique_lock lock(fStopLock);
    // Gives the flag's value: false after a full interval, which runs a frame, true once stopping.
    // The lock is released only during the wait, so the destructor waits for a frame in progress.
    while (!fStopped.wait_for(lock, kFrameInterval, [this] { return fStopping; })) {
        const Clock::time_point time = Clock::now();
        const LevelSnapshot now = fExchange.latest().toldAt(time);
        // The first frame has nothing to compare with: it sets the baseline and sends no counts.
        for (std::size_t n = 0; anySent && n < now.overs.size(); ++n) {
            if (now.overs[n] != sent.overs[n]) {
                sendOver(static_cast<int>(n), now.overs[n]);
            }
        }
        // A start sends the levels even if they equal the previous snapshot's, which were not sent
        // while the meter stood still.
        const bool started = now.running && (!anySent || !sent.running);
        if (!anySent || now.running != sent.running || time - runningSent >= kLongestSilence) {
            sendRunning(now.running);
            runningSent = time;
        }
        if (now.running &&
            (started || sentLevels(now) != sentLevels(sent) || time - levelsSent >= kLongestSilence)) {
            sendLevels(now);
            levelsSent = time;
        }
        sent = now;
        anySent = true;
    }
}

void OscSender::sendLevels(const LevelSnapshot& snapshot) {
    lo_message message = lo_message_new();
    for (float level : sentLevels(snapshot)) {
        lo_message_add_float(message, level);
    }
    // UDP: a receiver that is not there yet loses these, as it would any datagram; nothing waits.
    lo_send_message(fTarget, fLevelsPath.c_str(), message);
    // Sending leaves the message with the caller, so it is freed here.
    lo_message_free(message);
}

void OscSender::sendRunning(bool running) {
    lo_send(fTarget, fRunningPath.c_str(), "i", running ? 1 : 0);
}

void OscSender::sendOver(int channel, int count) {
    lo_message message = lo_message_new();
    lo_message_add_int32(message, channel);
    lo_message_add_int32(message, count);
    lo_send_message(fTarget, fOverPath.c_str(), message);
    lo_message_free(message);
}
