#include "audio/jackaudio.h"

#include "audio/FlushDenormals.h"
#include "audio/PipeWireJack.h"

// The client's own id (jack_client_get_uuid) is declared beside the session API.
#include <jack/session.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <pthread.h>
#include <unistd.h>

namespace {

// One write(2), no stdio: another thread may hold a stdio lock while it blocks on a full pipe.
// Text beyond the buffer is cut; the line end is always written.
void writeLineUnlocked(int fd, const char* text) {
    if (!text) {
        text = "";
    }
    char line[512];
    const std::size_t length = std::min(std::strlen(text), sizeof line - 1);
    std::memcpy(line, text, length);
    line[length] = '\n';
    [[maybe_unused]] const ssize_t written = ::write(fd, line, length + 1);
}

// The name the other clients see. PipeWire's JACK answers jack_get_client_name, and names the
// client's own ports, with the name asked for even when it made the name unique for everyone else
// (peakwatch-225 beside another peakwatch); its client list, asked by the client's own id, knows
// the real one. Under JACK's own server both are the same.
std::string visibleClientName(jack_client_t* c) {
    std::string name = jack_get_client_name(c);
    if (char* uuid = jack_client_get_uuid(c)) {
        if (char* listed = jack_get_client_name_by_uuid(c, uuid)) {
            name = listed;
            jack_free(listed);
        }
        jack_free(uuid);
    }
    return name;
}

} // namespace

jackaudio::jackaudio(bool auto_connect) : fConnectOnStart(auto_connect) {}

jackaudio::~jackaudio() {
    // Taken once and cleared: a server shutdown arriving from now on finds no client to hand over.
    if (jack_client_t* c = fJackClient.exchange(nullptr, std::memory_order_acquire)) {
        // The connections a stop would save die with the driver: deactivating is all that is left.
        jack_deactivate(c);
        unregisterPorts(c);
        jack_client_close(c);
    } else if (jack_client_t* dead = fDeadClient.exchange(nullptr, std::memory_order_relaxed)) {
        jack_client_close(dead); // its ports went with the server
    }
}

bool jackaudio::init(const char* name, dsp* processor) {
    if (!initAux(name)) {
        return false;
    }
    if (processor) {
        setDsp(processor);
        if (fProcessor != processor) {
            // A port could not be registered: refuse rather than run a processor on missing ports.
            closeClient();
            return false;
        }
    }
    return true;
}

bool jackaudio::initAux(const char* name) {
    jack_client_t* c = jack_client_open(name, JackNullOption, nullptr);
    if (!c) {
        std::fputs("JACK server not running ?\n", stderr);
        return false;
    }
    fJackClient.store(c, std::memory_order_relaxed);
    fClientName = visibleClientName(c);

    jack_set_process_callback(c, _jack_process, this);
    jack_set_sample_rate_callback(c, _jack_srate, this);
    jack_set_buffer_size_callback(c, _jack_buffersize, this);
    jack_on_info_shutdown(c, _jack_info_shutdown, this);

    auto listPhysical = [c, this](unsigned long direction, std::vector<std::string>& names,
                                  const char* kind) {
        if (const char** ports =
                jack_get_ports(c, nullptr, JACK_DEFAULT_AUDIO_TYPE, JackPortIsPhysical | direction)) {
            for (const char** port = ports; *port; ++port) {
                names.emplace_back(*port);
                if (fPortLines) {
                    std::printf("physical %s %s\n", kind, *port);
                }
            }
            jack_free(ports);
        }
    };
    // Physical capture ports produce audio (outputs to the server), playback ports accept it.
    listPhysical(JackPortIsOutput, fPhysicalSources, "input");
    listPhysical(JackPortIsInput, fPhysicalSinks, "output");
    std::fflush(stdout);
    return true;
}

void jackaudio::setDsp(dsp* processor) {
    fProcessor = nullptr;
    jack_client_t* c = client();
    if (!c) {
        std::fputs("Cannot take a processor without a client\n", stderr);
        return;
    }
    const int inputs = processor->getNumInputs();
    const int outputs = processor->getNumOutputs();
    if (inputs > kMaxPorts || outputs > kMaxPorts) {
        std::fprintf(stderr, "Cannot register more than %d ports of one direction\n", kMaxPorts);
        return;
    }
    if (!registerPorts(c, inputs, "in_", JackPortIsInput, fInPorts) ||
        !registerPorts(c, outputs, "out_", JackPortIsOutput, fOutPorts)) {
        unregisterPorts(c);
        return;
    }
    fProcessor = processor;
    processor->init(static_cast<int>(jack_get_sample_rate(c)));
}

bool jackaudio::registerPorts(jack_client_t* c, int count, const char* prefix, unsigned long flags,
                              std::vector<jack_port_t*>& ports) {
    for (int i = 0; i < count; ++i) {
        char name[256];
        std::snprintf(name, sizeof name, "%s%d", prefix, i);
        jack_port_t* port = jack_port_register(c, name, JACK_DEFAULT_AUDIO_TYPE, flags, 0);
        if (!port) {
            std::fprintf(stderr, "Cannot register port %s\n", name);
            return false;
        }
        ports.push_back(port);
    }
    return true;
}

void jackaudio::unregisterPorts(jack_client_t* c) {
    for (auto* ports : {&fInPorts, &fOutPorts}) {
        for (jack_port_t* port : *ports) {
            jack_port_unregister(c, port);
        }
        ports->clear();
    }
}

void jackaudio::closeClient() {
    if (jack_client_t* c = fJackClient.exchange(nullptr, std::memory_order_acquire)) {
        jack_client_close(c);
    }
}

bool jackaudio::start() {
    jack_client_t* c = client();
    if (!c || !fProcessor || jack_activate(c) != 0) {
        std::fputs("Cannot activate client\n", stderr);
        return false;
    }
    if (runsOnPipeWire()) {
        // JACK's server reports the buffer size to every client that activates; PipeWire's only
        // when it changes, so the line users look for is given here.
        _jack_buffersize(jack_get_buffer_size(c), this);
    }
    if (!fSavedConnections.empty()) {
        loadConnections();
    } else if (fConnectOnStart) {
        defaultConnections();
    }
    return true;
}

void jackaudio::stop() {
    if (jack_client_t* c = client()) {
        saveConnections();
        jack_deactivate(c);
    }
}

bool jackaudio::saveConnections() {
    jack_client_t* c = client();
    if (!c) {
        std::fputs("Client no more running...\n", stdout);
        std::fflush(stdout);
        return false;
    }
    fSavedConnections.clear();
    auto savePeers = [this, c](jack_port_t* port, bool ownIsSource) {
        if (const char** peers = jack_port_get_all_connections(c, port)) {
            for (const char** peer = peers; *peer; ++peer) {
                if (ownIsSource) {
                    fSavedConnections.emplace_back(jack_port_name(port), *peer);
                } else {
                    fSavedConnections.emplace_back(*peer, jack_port_name(port));
                }
            }
            jack_free(peers);
        }
    };
    for (jack_port_t* port : fInPorts) {
        savePeers(port, false);
    }
    for (jack_port_t* port : fOutPorts) {
        savePeers(port, true);
    }
    return true;
}

void jackaudio::loadConnections() {
    jack_client_t* c = client();
    if (!c) {
        return;
    }
    for (const auto& [source, destination] : fSavedConnections) {
        jack_connect(c, source.c_str(), destination.c_str());
    }
}

void jackaudio::defaultConnections() {
    jack_client_t* c = client();
    if (!c) {
        return;
    }
    for (std::size_t i = 0; i < fOutPorts.size() && i < fPhysicalSinks.size(); ++i) {
        jack_connect(c, jack_port_name(fOutPorts[i]), fPhysicalSinks[i].c_str());
    }
}

int jackaudio::getBufferSize() {
    jack_client_t* c = client();
    return c ? static_cast<int>(jack_get_buffer_size(c)) : 0;
}

int jackaudio::getSampleRate() {
    jack_client_t* c = client();
    return c ? static_cast<int>(jack_get_sample_rate(c)) : 0;
}

float jackaudio::getCPULoad() {
    jack_client_t* c = client();
    return c ? jack_cpu_load(c) : 0.0f;
}

int jackaudio::getNumInputs() {
    return static_cast<int>(fPhysicalSources.size());
}

int jackaudio::getNumOutputs() {
    return static_cast<int>(fPhysicalSinks.size());
}

int jackaudio::process(jack_nframes_t nframes) {
    // Audio thread: no allocation, no lock, no system call; the buffer arrays live on the stack.
    enableFlushDenormals();
    fCycles.fetch_add(1, std::memory_order_relaxed);
    if (!fProcessor) {
        return 0;
    }
    float* inputs[kMaxPorts];
    float* outputs[kMaxPorts];
    for (std::size_t i = 0; i < fInPorts.size(); ++i) {
        inputs[i] = static_cast<float*>(jack_port_get_buffer(fInPorts[i], nframes));
    }
    for (std::size_t i = 0; i < fOutPorts.size(); ++i) {
        outputs[i] = static_cast<float*>(jack_port_get_buffer(fOutPorts[i], nframes));
    }
    // jack_deactivate cancels this thread, asynchronously: inside the block that would leave the
    // processor half-way through (a voice held for ever). Cancellation waits for the block's end;
    // switching it is no system call.
    int previous = PTHREAD_CANCEL_ENABLE;
    pthread_setcancelstate(PTHREAD_CANCEL_DISABLE, &previous);
    fProcessor->compute(static_cast<int>(nframes), inputs, outputs);
    runControlCallbacks();
    pthread_setcancelstate(previous, nullptr);
    return 0;
}

void jackaudio::shutdown(const char* message) {
    if (fHandedOver.exchange(true, std::memory_order_relaxed)) {
        return; // relaxed: only one caller may pass, what it stores is ordered below
    }
    // The dead handle is recorded before the live one is cleared, so that an owner that finds the
    // live one gone always finds the dead one (or took the live one first and closes it itself).
    fDeadClient.store(fJackClient.load(std::memory_order_relaxed), std::memory_order_relaxed);
    fJackClient.store(nullptr, std::memory_order_release);
    if (fShutdownCallback) {
        fShutdownCallback(message, fShutdownArg);
    } else {
        // At once and without stdio: static destructors must not run while the owner's thread
        // still works, and a flush could wait for ever on a stream lock that thread holds.
        std::_Exit(1);
    }
}

int jackaudio::_jack_process(jack_nframes_t nframes, void* arg) {
    return static_cast<jackaudio*>(arg)->process(nframes);
}

int jackaudio::_jack_srate(jack_nframes_t nframes, void* /*arg*/) {
    std::printf("The sample rate is now %u/sec\n", nframes);
    std::fflush(stdout);
    return 0;
}

int jackaudio::_jack_buffersize(jack_nframes_t nframes, void* /*arg*/) {
    std::printf("The buffer size is now %u/sec\n", nframes);
    std::fflush(stdout);
    return 0;
}

void jackaudio::_jack_info_shutdown(jack_status_t /*code*/, const char* reason, void* arg) {
    writeLineUnlocked(STDERR_FILENO, reason);
    static_cast<jackaudio*>(arg)->shutdown(reason);
}
