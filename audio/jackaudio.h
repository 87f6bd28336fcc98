// The JACK client driver: one input port per processor input, one output port per output.
#pragma once

#include "audio/audio.h"
#include "controls/RuntimeExport.h"

#include <jack/jack.h>

#include <atomic>
#include <cstdint>
#include <list>
#include <string>
#include <utility>
#include <vector>

// Threads: construction, init, start, stop and destruction on the owner's thread; process on the
// JACK process thread; the sample-rate, buffer-size and shutdown callbacks on JACK's notification
// thread, which shares only the client handle with the owner.
class DOMEGAUGE_API jackaudio : public audio {
public:
    // The most ports of one direction that the process callback's stack arrays hold.
    static constexpr int kMaxPorts = 256;

    explicit jackaudio(bool auto_connect = true);
    ~jackaudio() override;

    // Whether init prints a "physical input/output NAME" line for each physical port (the
    // default); a service that writes to a journal keeps them for when it is asked to be verbose.
    void setPortLines(bool print) { fPortLines = print; }

    bool init(const char* name, dsp* processor) override;
    bool start() override;
    void stop() override;

    int getBufferSize() override;
    int getSampleRate() override;
    // The physical capture and playback ports found when the client was opened.
    int getNumInputs() override;
    int getNumOutputs() override;
    const char* getClientName() const override { return fClientName.c_str(); }
    // The server's DSP load in percent while the client is open, else 0.
    float getCPULoad() override;

    virtual bool saveConnections();
    // Owner's thread, after the server shut the client down: the dead handle, for the caller to
    // release (ClientCloser.h), so that destruction no longer does; null when there is none.
    jack_client_t* takeDeadClient() { return fDeadClient.exchange(nullptr, std::memory_order_relaxed); }
    // How many process cycles the client has run: a server that still answers runs them on, even
    // in silence. Any thread.
    std::uint64_t processCycles() const { return fCycles.load(std::memory_order_relaxed); }
    virtual int process(jack_nframes_t nframes);
    virtual void setDsp(dsp* processor);

protected:
    bool initAux(const char* name);
    // The client's server is gone: the live handle becomes the dead one, and the owner is told
    // through the shutdown callback (or the program ends). From the notification thread, or from
    // the owner's when a server went without notifying.
    void shutdown(const char* message);
    void loadConnections();
    void defaultConnections();

    static int _jack_process(jack_nframes_t nframes, void* arg);
    static int _jack_srate(jack_nframes_t nframes, void* arg);
    static int _jack_buffersize(jack_nframes_t nframes, void* arg);
    static void _jack_info_shutdown(jack_status_t code, const char* reason, void* arg);

    dsp* fProcessor = nullptr; // not owned
    // Cleared by the notification thread on server shutdown while the owner may be using it: every
    // operation reads it once and works on that value. Cleared with release after fDeadClient is
    // set, so that an owner that reads it as null with acquire finds the handle to release.
    std::atomic<jack_client_t*> fJackClient{nullptr};
    std::vector<jack_port_t*> fInPorts;
    std::vector<jack_port_t*> fOutPorts;
    std::vector<std::string> fPhysicalSources;
    std::vector<std::string> fPhysicalSinks;
    bool fConnectOnStart;
    bool fPortLines = true;
    std::list<std::pair<std::string, std::string>> fSavedConnections; // (source, destination)

private:
    // Counted on the process thread; relaxed: a count that only grows, read for whether it moved.
    std::atomic<std::uint64_t> fCycles{0};
    // Whether the client was handed over as dead, by the server's notification or by the owner for
    // a server that went without one: whichever comes second finds nothing left to hand over.
    std::atomic<bool> fHandedOver{false};
    // The handle the server shut down: libjack leaves it to the client to release. Relaxed: it is
    // ordered by the release store that clears fJackClient.
    std::atomic<jack_client_t*> fDeadClient{nullptr};
    std::string fClientName; // set once the client is open, before any other thread can ask

    jack_client_t* client() const { return fJackClient.load(std::memory_order_acquire); }
    bool registerPorts(jack_client_t* c, int count, const char* prefix, unsigned long flags,
                       std::vector<jack_port_t*>& ports);
    void unregisterPorts(jack_client_t* c);
    void closeClient();
};
