// A plain JACK client for tests: plays a tone into one of its outputs and watches its inputs.
#pragma once

#include <jack/jack.h>

#include <array>
#include <atomic>
#include <string>
#include <vector>

class JackTestClient {
public:
    static constexpr int kMaxPorts = 64;

    // Opens on the default server (never starting one) with in_N and out_N ports.
    JackTestClient(const std::string& name, int inputs, int outputs);
    ~JackTestClient();
    JackTestClient(const JackTestClient&) = delete;
    JackTestClient& operator=(const JackTestClient&) = delete;

    bool opened() const { return fClient != nullptr; }
    bool activate();
    std::string fullName() const;
    std::string inputName(int i) const;
    std::string outputName(int i) const;

    // A sine of the given peak amplitude on one output; outputs without a tone stay silent.
    void playTone(int output, float amplitude);
    // On an output in place of its tone: +m, +m, -m, -m, ... with m = sampleMagnitude (0 stops it),
    // a sine at a quarter of the rate whose samples all fall 45 degrees off its crests, so that its
    // true peak is 3 dB above every sample.
    void playQuarterRateTone(int output, float sampleMagnitude);
    // One sample of the given value on an output, first in the next block, over any tone there.
    void playClick(int output, float value);
    // The largest magnitude seen on an input since the last reset, and the number of frames seen.
    float inputPeak(int input) const;
    void resetPeaks();
    long framesSeen() const { return fFrames.load(std::memory_order_relaxed); }
    // Upward zero crossings on an input over exactly `frames` frames from the next block on, so
    // that with the rate they give a frequency that no block passing while the caller looks skews.
    long crossingsOver(int input, long frames);

    jack_client_t* handle() const { return fClient; }

private:
    static int processCallback(jack_nframes_t nframes, void* arg);
    // Not watched by ThreadSanitizer: the port buffers it reads and writes are shared with other
    // clients' process threads, ordered by the server's graph through futexes in shared memory that
    // the sanitizer cannot see, and a report whose other stack it has forgotten cannot be
    // suppressed by name.
    __attribute__((no_sanitize("thread"))) int process(jack_nframes_t nframes);

    jack_client_t* fClient = nullptr;
    std::vector<jack_port_t*> fInputs;
    std::vector<jack_port_t*> fOutputs;
    float fSampleRate = 48000.0f;
    double fPhase = 0.0; // audio thread only
    // Relaxed: each is a self-contained value; nothing else is published through them.
    std::array<std::atomic<float>, kMaxPorts> fAmplitudes{};
    std::array<std::atomic<float>, kMaxPorts> fClicks{};      // 0: none; taken by the audio thread
    std::array<std::atomic<float>, kMaxPorts> fQuarterRate{}; // 0: none
    std::atomic<long> fFrames{0};
    std::array<std::atomic<float>, kMaxPorts> fPeaks{};
    std::array<std::atomic<long>, kMaxPorts> fCrossings{};
    std::array<float, kMaxPorts> fLastSample{}; // audio thread only
    std::atomic<bool> fResetRequested{false};
    // A crossing count asked for: its length in frames, taken by the audio thread (acquire pairs
    // with the asker's release), the frames still to count, and done, which publishes the counts
    // (release, paired with the asker's acquire).
    std::atomic<long> fCountRequest{0};
    long fCountLeft = 0; // audio thread only
    std::atomic<bool> fCountDone{false};
};

namespace jacktest {

// STEM followed by this process's id. A client's notification socket is named after the client
// alone, not its server, so two test runs opening helper clients of one name on their own servers
// at the same moment would take each other's socket.
std::string uniqueClientName(const std::string& stem);

// Connects two ports by full name, retrying while a client is still activating.
bool connect(const std::string& source, const std::string& destination, double timeoutSeconds = 3.0);

// The full names of the ports connected to a port, in the server's order.
std::vector<std::string> connectionsOf(jack_client_t* client, const std::string& port);

// Every port name on the server matching a regular expression (null: all).
std::vector<std::string> ports(jack_client_t* client, const char* pattern);

} // namespace jacktest
