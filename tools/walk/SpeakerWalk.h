// The walk's JACK client: one burst of noise on one of 64 outputs at a time, in a fixed order.
#pragma once

#include "tools/walk/BurstSlots.h"

#include <jack/jack.h>

#include <array>
#include <atomic>
#include <bitset>
#include <cstdint>
#include <string>
#include <vector>

// Threads: everything but the callbacks runs on the owner's thread. The process callback runs
// on the JACK process thread; the sample-rate and shutdown callbacks on its notification thread,
// which only raise flags that the owner acts on in refreshBurst() and shutDown().
class SpeakerWalk {
public:
    static constexpr int kOutputs = 64;

    SpeakerWalk() = default;
    ~SpeakerWalk(); // closes the client
    SpeakerWalk(const SpeakerWalk&) = delete;
    SpeakerWalk& operator=(const SpeakerWalk&) = delete;

    // Opens `name` exactly, on `server` (empty: the default one) without ever starting one, with
    // out_0..out_63.
    bool open(const std::string& name, const std::string& server = "");
    // What to play: the channels in turn (one channel: steadily), each for burstSeconds with peak
    // `peak` (linear). Call once, before activate().
    void setWalk(const std::vector<int>& channels, float peak, double burstSeconds);
    bool activate();

    // From the next block on, the walk stays on step `step` of the sequence and plays it steadily,
    // until the next call; -1 lets it walk on by itself again.
    void hold(int step) { fHeldStep.store(step, std::memory_order_relaxed); }
    // How many times the walk has moved on to the next speaker by itself: the step playing is this
    // count modulo the sequence's length.
    std::uint64_t stepsTaken() const { return fStepsTaken.load(std::memory_order_relaxed); }

    // One attempt at joining out_N to target:in_N for every N not yet in `connected`. True when
    // retrying cannot add more: all are joined, or some are and the target lacks the other ports.
    bool tryConnect(const std::string& target, std::bitset<kOutputs>& connected);
    // The same for out_N and the N-th audio input port whose full name matches `pattern` (a
    // checked port pattern), in the server's order; `destinations` gets those ports' names.
    bool tryConnectMatching(const std::string& pattern, std::bitset<kOutputs>& connected,
                            std::vector<std::string>& destinations);

    // After a change of the server's sample rate, a burst of the same duration at the new rate
    // takes over at the next block. Call now and then from the owner's thread.
    void refreshBurst();

    // True once the server has shut the client down.
    bool shutDown() const { return fShutDown.load(std::memory_order_relaxed); }

    std::string name() const;
    void close();

private:
    // Joins out_i to destinations[i] where not yet joined; false when a connection was refused.
    bool connectEach(const std::vector<std::string>& destinations, std::bitset<kOutputs>& connected);
    static int processCallback(jack_nframes_t nframes, void* arg);
    static int sampleRateCallback(jack_nframes_t rate, void* arg);
    static void shutdownCallback(void* arg);
    int process(jack_nframes_t nframes);
    void fillBurst(jack_nframes_t rate);

    jack_client_t* fClient = nullptr;
    std::array<jack_port_t*, kOutputs> fPorts{};
    // Set before activation, read-only afterwards.
    std::array<int, kOutputs> fSequence{};
    int fSequenceLength = 0;
    float fPeak = 0.0f;
    double fBurstSeconds = 0.0;
    BurstSlots fBursts;
    // Audio thread only: the step of the sequence and the frame within its burst.
    int fStep = 0;
    std::size_t fFrame = 0;
    // Relaxed: each value stands alone; the sequence they index is fixed before activation.
    std::atomic<int> fHeldStep{-1};
    std::atomic<std::uint64_t> fStepsTaken{0}; // written by the audio thread only
    // Relaxed: each flag stands alone; the owner reads the rate again from the server.
    std::atomic<bool> fRateChanged{false};
    std::atomic<bool> fShutDown{false};
    jack_nframes_t fBurstRate = 0; // owner's thread: the rate the published burst was made for
};
