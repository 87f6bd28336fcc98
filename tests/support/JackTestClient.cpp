/*
 * Opens a JACK client whose process callback plays test signals and measures what arrives, and
 * offers helpers that join and list ports. The test's thread and the audio thread exchange values
 * through atomics: signal settings are stored and picked up by the next block, while peaks and
 * crossings are read back. Resetting peaks and counting crossings are requests the caller waits on
 * until the callback has answered, so the client must be activated before either.
 */
#include "JackTestClient.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <thread>
#include <unistd.h>

// Ports are registered before activate(), so the audio thread finds both vectors complete and
// reads them without a lock. Counts above kMaxPorts are cut to it, the size of the per-port
// arrays. When the open fails, fClient stays null and no port exists.
JackTestClient::JackTestClient(const std::string& name, int inputs, int outputs) {
    fClient = jack_client_open(name.c_str(), JackNoStartServer, nullptr);
    if (!fClient) {
        return;
    }
    fSampleRate = static_cast<float>(jack_get_sample_rate(fClient));
    for (int i = 0; i < inputs && i < kMaxPorts; ++i) {
        const std::string port = "in_" + std::to_string(i);
        fInputs.push_back(
            jack_port_register(fClient, port.c_str(), JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0));
    }
    for (int i = 0; i < outputs && i < kMaxPorts; ++i) {
        const std::string port = "out_" + std::to_string(i);
        fOutputs.push_back(
            jack_port_register(fClient, port.c_str(), JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0));
    }
    // JACK takes a process callback only while the client is inactive.
    jack_set_process_callback(fClient, processCallback, this);
}

JackTestClient::~JackTestClient() {
    if (fClient) {
        // Stops the callback, which uses this object's members, before they are destroyed.
        jack_deactivate(fClient);
        jack_client_close(fClient);
    }
}

bool JackTestClient::activate() {
    return fClient && jack_activate(fClient) == 0;
}

std::string JackTestClient::fullName() const {
    // Asks JACK for the name, because the server may alter the requested one when it is already
    // taken.
    return fClient ? jack_get_client_name(fClient) : "";
}

std::string JackTestClient::inputName(int i) const {
    return fullName() + ":in_" + std::to_string(i);
}

std::string JackTestClient::outputName(int i) const {
    return fullName() + ":out_" + std::to_string(i);
}

void JackTestClient::playTone(int output, float amplitude) {
    // The index is not checked: it must lie below kMaxPorts. An amplitude of 0 silences the tone.
    fAmplitudes[output].store(amplitude, std::memory_order_relaxed);
}

void JackTestClient::playQuarterRateTone(int output, float sampleMagnitude) {
    fQuarterRate[output].store(sampleMagnitude, std::memory_order_relaxed);
}

void JackTestClient::playClick(int output, float value) {
    fClicks[output].store(value, std::memory_order_relaxed);
}

float JackTestClient::inputPeak(int input) const {
    return fPeaks[input].load(std::memory_order_relaxed);
}

void JackTestClient::resetPeaks() {
    // The callback clears the flag once every input has started over, so this returns only after a
    // block has run. That block's own samples already count towards the new peaks.
    fResetRequested.store(true, std::memory_order_relaxed);
    while (fResetRequested.load(std::memory_order_relaxed)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

long JackTestClient::crossingsOver(int input, long frames) {
    // Done is cleared before the request is released; in the other order, a quick answer could be
    // wiped out and the wait would not end. The frame count must be positive, since 0 means no
    // request, and one count runs at a time because there is a single request slot.
    fCountDone.store(false, std::memory_order_relaxed);
    fCountRequest.store(frames, std::memory_order_release);
    while (!fCountDone.load(std::memory_order_acquire)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return fCrossings[input].load(std::memory_order_relaxed);
}

int JackTestClient::processCallback(jack_nframes_t nframes, void* arg) {
    return static_cast<JackTestClient*>(arg)->process(nframes);
}

int JackTestClient::process(jack_nframes_t nframes) {
    // Audio thread: no allocation, no lock, no system call.
    const bool reset = fResetRequested.load(std::memory_order_relaxed);
    // The exchange takes the request, so one request starts one count.
    const long request = fCountRequest.exchange(0, std::memory_order_acquire);
    if (request > 0) {
        fCountLeft = request;
    }
    // Only this many leading frames of the block are counted. For 48000 frames in blocks of 256,
    // 187 blocks count in full and the next counts 128.
    const long counted = std::min<long>(fCountLeft, nframes);
    for (std::size_t i = 0; i < fInputs.size(); ++i) {
        const auto* in = static_cast<const float*>(jack_port_get_buffer(fInputs[i], nframes));
        float peak = reset ? 0.0f : fPeaks[i].load(std::memory_order_relaxed);
        // A new request restarts the count at zero; otherwise it carries on from the previous
        // block.
        long crossings = request > 0 ? 0 : fCrossings[i].load(std::memory_order_relaxed);
        for (jack_nframes_t f = 0; f < nframes; ++f) {
            peak = std::max(peak, std::fabs(in[f]));
            // A crossing is a negative sample followed by one at or above zero, so -0.1, 0, 0.1
            // counts once.
            crossings += static_cast<long>(f) < counted && fLastSample[i] < 0.0f && in[f] >= 0.0f ? 1 : 0;
            // Kept outside counts too, so a crossing between two blocks is seen at the first frame
            // of the later one.
            fLastSample[i] = in[f];
        }
        fPeaks[i].store(peak, std::memory_order_relaxed);
        fCrossings[i].store(crossings, std::memory_order_relaxed);
    }
    if (reset) {
        fResetRequested.store(false, std::memory_order_relaxed);
    }
    if (counted > 0) {
        fCountLeft -= counted;
        if (fCountLeft == 0) {
            // Set after the loop has stored the crossings of every input, which this release
            // publishes to the waiting caller.
            fCountDone.store(true, std::memory_order_release);
        }
    }
    // 997 Hz shares no factor with common rates, so the sampled peaks reach the amplitude.
    const double step = 2.0 * M_PI * 997.0 / fSampleRate;
    for (std::size_t i = 0; i < fOutputs.size(); ++i) {
        auto* out = static_cast<float*>(jack_port_get_buffer(fOutputs[i], nframes));
        const float amplitude = fAmplitudes[i].load(std::memory_order_relaxed);
        // Every output starts from the same phase, so tones on several outputs are in step; fPhase
        // itself moves on once per block.
        double phase = fPhase;
        for (jack_nframes_t f = 0; f < nframes; ++f) {
            out[f] = amplitude * static_cast<float>(std::sin(phase));
            phase += step;
        }
        const float quarter = fQuarterRate[i].load(std::memory_order_relaxed);
        const long first = fFrames.load(std::memory_order_relaxed);
        for (jack_nframes_t f = 0; quarter != 0.0f && f < nframes; ++f) {
            // Counting from the running frame total keeps the pattern unbroken across blocks:
            // frames 0 and 1 give +m, 2 and 3 give -m, 4 gives +m again.
            out[f] = (first + static_cast<long>(f)) / 2 % 2 ? -quarter : quarter;
        }
        // Taking the value leaves 0 behind, so a click sounds once. Written last, it replaces
        // whatever the first frame held.
        const float click = fClicks[i].exchange(0.0f, std::memory_order_relaxed);
        if (click != 0.0f && nframes > 0) {
            out[0] = click;
        }
    }
    // Wrapping keeps the phase small, so the sine does not lose precision over a long run.
    fPhase = std::fmod(fPhase + step * nframes, 2.0 * M_PI);
    fFrames.fetch_add(nframes, std::memory_order_relaxed);
    return 0;
}

namespace jacktest {

std::string uniqueClientName(const std::string& stem) {
    return stem + "_" + std::to_string(getpid());
}

bool connect(const std::string& source, const std::string& destination, double timeoutSeconds) {
    jack_client_t* client =
        jack_client_open(uniqueClientName("connector").c_str(), JackNoStartServer, nullptr);
    if (!client) {
        return false;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    bool connected = false;
    while (!connected && std::chrono::steady_clock::now() < deadline) {
        const int result = jack_connect(client, source.c_str(), destination.c_str());
        // Ports that are already connected count as success.
        connected = result == 0 || result == EEXIST;
        if (!connected) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    // The connection belongs to the two ports, so it outlasts this helper client.
    jack_client_close(client);
    return connected;
}

std::vector<std::string> connectionsOf(jack_client_t* client, const std::string& port) {
    std::vector<std::string> names;
    jack_port_t* handle = jack_port_by_name(client, port.c_str());
    // An unknown port gives the same empty list as one without connections.
    if (!handle) {
        return names;
    }
    if (const char** peers = jack_port_get_all_connections(client, handle)) {
        for (const char** peer = peers; *peer; ++peer) {
            names.emplace_back(*peer);
        }
        // JACK allocated the null-terminated array, so it is released with jack_free once the
        // names are copied.
        jack_free(peers);
    }
    return names;
}

std::vector<std::string> ports(jack_client_t* client, const char* pattern) {
    std::vector<std::string> names;
    // No type or flag filter is applied; null instead of an array means that nothing matched.
    if (const char** found = jack_get_ports(client, pattern, nullptr, 0)) {
        for (const char** name = found; *name; ++name) {
            names.emplace_back(*name);
        }
        jack_free(found);
    }
    return names;
}

} // namespace jacktest
