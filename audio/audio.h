// The audio driver interface: runs one processor on live audio.
#pragma once

#include "controls/RuntimeExport.h"
#include "processing/dsp.h"

#include <cstdint>
#include <set>
#include <utility>

class DOMEGAUGE_API audio {
public:
    using ShutdownCallback = void (*)(const char* message, void* arg);
    using ControlCallback = void (*)(void* arg);

    audio() = default;
    virtual ~audio() = default;

    audio(const audio&) = delete;
    audio& operator=(const audio&) = delete;

    // Opens under the given client name and takes the processor (not owned).
    virtual bool init(const char* name, dsp* processor) = 0;
    virtual bool start() = 0;
    virtual void stop() = 0;

    virtual int getBufferSize() = 0;
    virtual int getSampleRate() = 0;
    virtual int getNumInputs() = 0;
    virtual int getNumOutputs() = 0;

    virtual float getCPULoad() { return 0.0f; }

    // The name the server knows the client by, which it may have changed from the one asked for
    // in init to keep names unique; empty when no client is open.
    virtual const char* getClientName() const { return ""; }

    // Called (from the server's notification thread) when the server shuts the client down;
    // without one the program ends with status 1. Set it before init.
    void setShutdownCallback(ShutdownCallback callback, void* arg);

    // Callbacks run after every computed block, on the audio thread. Change them only while the
    // driver is stopped: the audio thread walks the set without a lock.
    void addControlCallback(ControlCallback callback, void* arg);
    void removeControlCallback(ControlCallback callback, void* arg);

    void runControlCallbacks();

protected:
    // Ordered by function address, then argument address, each pair at most once.
    struct CallbackOrder {
        bool operator()(const std::pair<ControlCallback, void*>& a,
                        const std::pair<ControlCallback, void*>& b) const {
            const auto fa = reinterpret_cast<std::uintptr_t>(a.first);
            const auto fb = reinterpret_cast<std::uintptr_t>(b.first);
            return fa != fb ? fa < fb
                            : reinterpret_cast<std::uintptr_t>(a.second) <
                                  reinterpret_cast<std::uintptr_t>(b.second);
        }
    };

    ShutdownCallback fShutdownCallback = nullptr;
    void* fShutdownArg = nullptr;
    std::set<std::pair<ControlCallback, void*>, CallbackOrder> fControlCallbacks;
};
