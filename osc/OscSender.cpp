#include "osc/OscSender.h"

#include "osc/OscAddress.h"

#include <array>
#include <chrono>
#include <iostream>
#include <stdexcept>

namespace {

using Clock = std::chrono::steady_clock;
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
      fOverPath("/" + oscAddressPart(clientName) + "/over"), fExchange(exchange) {
    if (!fTarget) {
        throw std::runtime_error("cannot make an address of " + host + ":" + port);
    }
    fThread = std::thread([this] { run(); });
}

OscSender::~OscSender() {
    {
        std::lock_guard lock(fStopLock);
        fStopping = true;
    }
    fStopped.notify_one();
    fThread.join();
    lo_address_free(fTarget);
}

void OscSender::run() {
    LevelSnapshot sent;
    bool anySent = false;
    Clock::time_point lastSent;
    std::unique_lock lock(fStopLock);
    while (!fStopped.wait_for(lock, kFrameInterval, [this] { return fStopping; })) {
        const LevelSnapshot now = fExchange.latest().snapshot;
        for (std::size_t n = 0; anySent && n < now.overs.size(); ++n) {
            if (now.overs[n] != sent.overs[n]) {
                sendOver(static_cast<int>(n), now.overs[n]);
            }
        }
        const Clock::time_point time = Clock::now();
        if (!anySent || sentLevels(now) != sentLevels(sent) || time - lastSent >= kLongestSilence) {
            sendLevels(now);
            lastSent = time;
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
    lo_message_free(message);
}

void OscSender::sendOver(int channel, int count) {
    lo_message message = lo_message_new();
    lo_message_add_int32(message, channel);
    lo_message_add_int32(message, count);
    lo_send_message(fTarget, fOverPath.c_str(), message);
    lo_message_free(message);
}
