/*
 * Turns a processor into a playable voice: construction sorts its note controls into lists by
 * address ending, and keyOn and keyOff write those lists, then store the state that voice
 * allocation reads.
 */
#include "poly/dsp_voice.h"

#include "poly/midiToFreq.h"

dsp_voice::dsp_voice(dsp* processor) : decorator_dsp(processor) {
    // The voice passes itself as the UI, which fills its map; the loop below would find nothing
    // before this call.
    fWrapped->buildUserInterface(this);
    // The map is ordered by address, so each list comes out in ascending address order.
    for (const auto& [address, zone] : getMap()) {
        if (endsWith(address, "/gate")) {
            fGatePaths.push_back(address);
        } else if (endsWith(address, "/freq")) {
            fFreqPaths.push_back(address);
        } else if (endsWith(address, "/gain")) {
            fGainPaths.push_back(address);
        }
    }
}

dsp_voice::~dsp_voice() = default;

void dsp_voice::keyOn(int pitch, int velocity) {
    keyOn(pitch, static_cast<float>(velocity) / 127.0f);
}

void dsp_voice::keyOn(int pitch, float velocity) {
    const auto frequency = static_cast<float>(midiToFreq(pitch));
    for (const std::string& path : fFreqPaths) {
        setParamValue(path, frequency);
    }
    for (const std::string& path : fGatePaths) {
        setParamValue(path, 1.0f);
    }
    for (const std::string& path : fGainPaths) {
        setParamValue(path, velocity);
    }
    fPitch.store(pitch, std::memory_order_relaxed);
}

void dsp_voice::keyOff(bool hard) {
    for (const std::string& path : fGatePaths) {
        setParamValue(path, 0.0f);
    }
    // Only gates changed above, so a releasing voice keeps its frequency and gain.
    fPitch.store(hard ? kIdle : kReleasing, std::memory_order_relaxed);
}
