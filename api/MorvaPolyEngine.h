// The engine: owns the processor that runs, its parameter table, its two JSON texts and its driver.
#pragma once

#include "audio/audio.h"
#include "controls/APIUI.h"
#include "controls/RuntimeExport.h"
#include "processing/dsp.h"

#include <memory>
#include <string>

// Every operation runs on the application's thread. The audio thread computes the processor at
// the same time; control values are exchanged only through the zones.
// A parameter index outside 0..getParamsCount()-1 and an address that is null or unknown give
// neutral results (0, the empty text) and change nothing.
class DOMEGAUGE_API MorvaPolyEngine {
public:
    // Takes ownership of both; a null processor means the level meter. The MIDI hub argument
    // joins these two when the engine gains its MIDI side.
    MorvaPolyEngine(dsp* processor, audio* driver);
    virtual ~MorvaPolyEngine();

    MorvaPolyEngine(const MorvaPolyEngine&) = delete;
    MorvaPolyEngine& operator=(const MorvaPolyEngine&) = delete;

    bool start();
    void stop();
    bool isRunning() const { return fIsRunning; }

    int getParamsCount() const { return fParams.getParamsCount(); }

    void setParamValue(const char* address, float value);
    float getParamValue(const char* address) const;
    void setParamValue(int index, float value);
    float getParamValue(int index) const;
    const char* getParamAddress(int index) const { return fParams.getParamAddress(index); }

    float getParamMin(const char* address) const;
    float getParamMax(const char* address) const;
    float getParamInit(const char* address) const;
    float getParamMin(int index) const { return fParams.getParamMin(index); }
    float getParamMax(int index) const { return fParams.getParamMax(index); }
    float getParamInit(int index) const { return fParams.getParamInit(index); }

    const char* getMetadata(const char* address, const char* key) const;
    const char* getMetadata(int index, const char* key) const {
        return key ? fParams.getMetadata(index, key) : "";
    }

    const char* getJSONUI() const { return fUIJson.c_str(); }
    const char* getJSONMeta() const { return fMetaJson.c_str(); }

    // Lets further visitors (such as a sound loader) attach to the running processor.
    void buildUserInterface(UI* ui) { fFinalProcessor->buildUserInterface(ui); }

    // Whether a polyphonic processor drives its voices as one group; nothing for one voice.
    void setGroup(bool /*group*/) {}

    void propagateAcc(int axis, float value);
    void propagateGyr(int axis, float value);
    void setAccConverter(int index, int axis, int curve, float amin, float amid, float amax);
    void setGyrConverter(int index, int axis, int curve, float amin, float amid, float amax);
    int getScreenColor() const { return fParams.getScreenColor(); }

    float getCPULoad() const { return fAudioDriver ? fAudioDriver->getCPULoad() : 0.0f; }

private:
    void init(dsp* processor, audio* driver);
    int indexOf(const char* address) const { return address ? fParams.getParamIndex(address) : -1; }

    // The polyphonic processor joins here (sharing fFinalProcessor) when a processor asks for voices.
    std::unique_ptr<dsp> fFinalProcessor;
    APIUI fParams;
    std::string fUIJson;
    std::string fMetaJson;
    bool fIsRunning = false;
    std::unique_ptr<audio> fAudioDriver;
    // The engine's MIDI hub and its MIDI mapping follow here.
};
