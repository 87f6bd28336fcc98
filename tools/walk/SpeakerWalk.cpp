/*
 * Plays a noise burst through a fixed sequence of JACK outputs and joins those outputs to another
 * client's inputs. The owner calls open(), then setWalk(), then activate(), because the burst
 * needs the client's sample rate and the audio thread reads the sequence without a lock. From then
 * on process() copies the published burst to one output at a time, while the owner retries
 * connections and calls refreshBurst(). Bursts reach the audio thread through the two slots, and
 * flags and counters through atomics.
 */
#include "tools/walk/SpeakerWalk.h"

#include "tools/walk/PinkNoise.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

SpeakerWalk::~SpeakerWalk() {
    close();
}

bool SpeakerWalk::open(const std::string& name, const std::string& server) {
    jack_status_t status;
    // JackUseExactName makes opening fail when the name is taken, instead of JACK choosing
    // another. JackServerName tells jack_client_open to read the extra server argument, which is
    // ignored without it.
    const auto options = static_cast<jack_options_t>(JackNoStartServer | JackUseExactName |
                                                     (server.empty() ? JackNullOption : JackServerName));
    fClient = jack_client_open(name.c_str(), options, &status, server.c_str());
    if (!fClient) {
        return false;
    }
    for (int i = 0; i < kOutputs; ++i) {
        const std::string port = "out_" + std::to_string(i);
        fPorts[i] = jack_port_register(fClient, port.c_str(), JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0);
        if (!fPorts[i]) {
            close();
            return false;
        }
    }
    // JACK takes these callbacks only while the client is inactive, so they are set before
    // activate().
    jack_set_process_callback(fClient, processCallback, this);
    jack_set_sample_rate_callback(fClient, sampleRateCallback, this);
    jack_on_shutdown(fClient, shutdownCallback, this);
    return true;
}

void SpeakerWalk::setWalk(const std::vector<int>& channels, float peak, double burstSeconds) {
    fSequenceLength = 0;
    // Channels outside 0..63 and entries past the 64th are dropped, so process() can index its
    // outputs without a check: {5, 64, 7} becomes 5, 7.
    for (int channel : channels) {
        if (fSequenceLength < kOutputs && channel >= 0 && channel < kOutputs) {
            fSequence[fSequenceLength++] = channel;
        }
    }
    fPeak = peak;
    fBurstSeconds = burstSeconds;
    fillBurst(jack_get_sample_rate(fClient));
}

// The spare slot must be free: refreshBurst() asks canWrite() first, and setWalk() runs before the
// audio thread does. A burst of 0.5 s at 48000 Hz has 24000 frames.
void SpeakerWalk::fillBurst(jack_nframes_t rate) {
    // Never shorter than one frame, so that every step of the walk plays something.
    const auto frames = std::max<std::size_t>(1, static_cast<std::size_t>(std::lround(fBurstSeconds * rate)));
    fBursts.spare() = pinkNoiseBurst(frames, fPeak);
    fBursts.publish();
    fBurstRate = rate;
}

bool SpeakerWalk::activate() {
    return fClient && jack_activate(fClient) == 0;
}

// While the spare slot is still busy the flag stays up, so a later call does the work.
void SpeakerWalk::refreshBurst() {
    if (!fClient || shutDown() || !fRateChanged.load(std::memory_order_relaxed) || !fBursts.canWrite()) {
        return;
    }
    // Lowered before the rate is read: a change arriving afterwards raises it again, whereas
    // lowering it last could wipe out a change not yet seen.
    fRateChanged.store(false, std::memory_order_relaxed);
    const jack_nframes_t rate = jack_get_sample_rate(fClient);
    if (rate != fBurstRate) {
        fillBurst(rate);
    }
}

bool SpeakerWalk::tryConnect(const std::string& target, std::bitset<kOutputs>& connected) {
    std::vector<std::string> destinations;
    for (int i = 0; i < kOutputs; ++i) {
        const std::string destination = target + ":in_" + std::to_string(i);
        // A missing port leaves an empty name in its place, so that index i still means out_i;
        // connectEach() skips it.
        destinations.push_back(jack_port_by_name(fClient, destination.c_str()) ? destination : "");
    }
    const bool refused = !connectEach(destinations, connected);
    // A target with only in_0..in_7 is finished once those eight are joined. No connection at all
    // means trying again, as the target may not have started.
    return connected.all() || (connected.any() && !refused);
}

bool SpeakerWalk::tryConnectMatching(const std::string& pattern, std::bitset<kOutputs>& connected,
                                     std::vector<std::string>& destinations) {
    const char** ports = jack_get_ports(fClient, pattern.c_str(), JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput);
    destinations.clear();
    // JACK returns null when nothing matches, and a null-terminated array otherwise. The names are
    // copied because the array is freed below.
    for (const char** port = ports; port && *port && destinations.size() < kOutputs; ++port) {
        destinations.emplace_back(*port);
    }
    jack_free(ports);
    const bool refused = !connectEach(destinations, connected);
    return !destinations.empty() && !refused && connected.count() == destinations.size();
}

bool SpeakerWalk::connectEach(const std::vector<std::string>& destinations,
                              std::bitset<kOutputs>& connected) {
    bool refused = false; // a port is there but would not connect yet
    for (std::size_t i = 0; i < destinations.size() && i < kOutputs; ++i) {
        if (connected[i] || destinations[i].empty()) {
            continue;
        }
        // A port that is there may belong to a client still activating: then this fails for now.
        const int result = jack_connect(fClient, jack_port_name(fPorts[i]), destinations[i].c_str());
        // EEXIST means that the two ports are already connected, which is the wanted state.
        if (result == 0 || result == EEXIST) {
            connected.set(i);
        } else {
            refused = true;
        }
    }
    return !refused;
}

std::string SpeakerWalk::name() const {
    return fClient ? jack_get_client_name(fClient) : "";
}

// Clearing the handle makes a second call do nothing, so the destructor may follow an explicit
// close() or a failed open().
void SpeakerWalk::close() {
    if (fClient) {
        // After a shutdown the server is gone, but the handle is still the client's to release.
        if (!shutDown()) {
            jack_deactivate(fClient);
        }
        jack_client_close(fClient);
        fClient = nullptr;
    }
}

int SpeakerWalk::processCallback(jack_nframes_t nframes, void* arg) {
    return static_cast<SpeakerWalk*>(arg)->process(nframes);
}

int SpeakerWalk::sampleRateCallback(jack_nframes_t, void* arg) {
    static_cast<SpeakerWalk*>(arg)->fRateChanged.store(true, std::memory_order_relaxed);
    return 0;
}

void SpeakerWalk::shutdownCallback(void* arg) {
    static_cast<SpeakerWalk*>(arg)->fShutDown.store(true, std::memory_order_relaxed);
}

int SpeakerWalk::process(jack_nframes_t nframes) {
    // Audio thread: allocates nothing, locks nothing, makes no system call.
    std::array<float*, kOutputs> out;
    // JACK does not clear output buffers, so every output is silenced in each block before one of
    // them gets the burst.
    for (int i = 0; i < kOutputs; ++i) {
        out[i] = static_cast<float*>(jack_port_get_buffer(fPorts[i], nframes));
        std::memset(out[i], 0, nframes * sizeof(float));
    }
    const std::vector<float>& burst = fBursts.current();
    if (burst.empty() || fSequenceLength == 0) {
        return 0;
    }
    // A held step loops its burst; the walk goes on from there once let go.
    const int held = fHeldStep.load(std::memory_order_relaxed);
    // Only the step changes, not fFrame, so a newly held speaker comes in at the current place in
    // the burst.
    if (held >= 0 && held < fSequenceLength) {
        fStep = held;
    }
    // A burst may end inside the block: the next speaker then starts at that very frame.
    for (std::size_t done = 0; done < nframes;) {
        // Tested before copying, so this also covers a shorter burst that has just taken over: at
        // frame 23000 of 24000, a new one of 22050 frames starts again from 0.
        if (fFrame >= burst.size()) {
            fFrame = 0;
            if (held < 0) {
                fStep = (fStep + 1) % fSequenceLength;
                // Only this thread writes it: a load and a store, no read-modify-write needed.
                fStepsTaken.store(fStepsTaken.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
            }
        }
        // With 24000 frames and blocks of 1024, the 24th block takes the last 448 frames, and the
        // next speaker gets the remaining 576.
        const std::size_t n = std::min<std::size_t>(nframes - done, burst.size() - fFrame);
        std::memcpy(out[fSequence[fStep]] + done, burst.data() + fFrame, n * sizeof(float));
        done += n;
        fFrame += n;
    }
    return 0;
}
