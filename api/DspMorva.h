// The public API: the one object an application creates to run the level meter (or any processor).
#pragma once

#include "api/MorvaPolyEngine.h"
#include "audio/audio.h"
#include "controls/RuntimeExport.h"

#include <memory>

class SoundUI;

// Every operation runs on the application's thread.
class DOMEGAUGE_API DspMorva {
public:
    // The JACK driver; auto_connect joins the outputs to the physical playback ports at start.
    explicit DspMorva(bool auto_connect = true);
    // The JACK server decides the rate and the block size: both are ignored, with a note.
    DspMorva(int sample_rate, int buffer_size, bool auto_connect = true);
    // The JACK driver under a client name of the caller's choice instead of the processor's.
    DspMorva(const char* client_name, bool auto_connect);
    ~DspMorva();

    DspMorva(const DspMorva&) = delete;
    DspMorva& operator=(const DspMorva&) = delete;

    bool start() { return fEngineCore->start(); }
    void stop() { fEngineCore->stop(); }
    bool isRunning() const { return fEngineCore->isRunning(); }

    const char* getJSONUI() const { return fEngineCore->getJSONUI(); }
    const char* getJSONMeta() const { return fEngineCore->getJSONMeta(); }

    int getParamsCount() const { return fEngineCore->getParamsCount(); }
    void setParamValue(const char* address, float value) { fEngineCore->setParamValue(address, value); }
    void setParamValue(int index, float value) { fEngineCore->setParamValue(index, value); }
    float getParamValue(const char* address) const { return fEngineCore->getParamValue(address); }
    float getParamValue(int index) const { return fEngineCore->getParamValue(index); }
    const char* getParamAddress(int index) const { return fEngineCore->getParamAddress(index); }
    // -1 when unknown; indexes are in the table's (address) order, not channel order.
    int getParamIndex(const char* address) const { return fEngineCore->getParamIndex(address); }

    float getParamMin(const char* address) const { return fEngineCore->getParamMin(address); }
    float getParamMin(int index) const { return fEngineCore->getParamMin(index); }
    float getParamMax(const char* address) const { return fEngineCore->getParamMax(address); }
    float getParamMax(int index) const { return fEngineCore->getParamMax(index); }
    float getParamInit(const char* address) const { return fEngineCore->getParamInit(address); }
    float getParamInit(int index) const { return fEngineCore->getParamInit(index); }

    const char* getMetadata(const char* address, const char* key) const {
        return fEngineCore->getMetadata(address, key);
    }
    const char* getMetadata(int index, const char* key) const { return fEngineCore->getMetadata(index, key); }

    void propagateAcc(int axis, float value) { fEngineCore->propagateAcc(axis, value); }
    void propagateGyr(int axis, float value) { fEngineCore->propagateGyr(axis, value); }
    void setAccConverter(int index, int axis, int curve, float amin, float amid, float amax) {
        fEngineCore->setAccConverter(index, axis, curve, amin, amid, amax);
    }
    void setGyrConverter(int index, int axis, int curve, float amin, float amid, float amax) {
        fEngineCore->setGyrConverter(index, axis, curve, amin, amid, amax);
    }

    float getCPULoad() const { return fEngineCore->getCPULoad(); }
    // The client name the server gave: another one than asked for when that one was taken.
    const char* getClientName() const { return fEngineCore->getClientName(); }
    int getScreenColor() const { return fEngineCore->getScreenColor(); }

    // Notes, voices and MIDI: the engine's; with the level meter every one answers 0 or does nothing.
    unsigned long keyOn(int pitch, int velocity) { return fEngineCore->keyOn(pitch, velocity); }
    int keyOff(int pitch) { return fEngineCore->keyOff(pitch, 127); }
    unsigned long newVoice() { return fEngineCore->newVoice(); }
    int deleteVoice(unsigned long voice) { return fEngineCore->deleteVoice(voice); }
    void allNotesOff() { fEngineCore->allNotesOff(); }
    void propagateMidi(int count, double time, int type, int channel, int data1, int data2) {
        fEngineCore->propagateMidi(count, time, type, channel, data1, data2);
    }
    void setVoiceParamValue(const char* address, unsigned long voice, float value) {
        fEngineCore->setVoiceParamValue(address, voice, value);
    }
    void setVoiceParamValue(int index, unsigned long voice, float value) {
        fEngineCore->setVoiceParamValue(index, voice, value);
    }
    float getVoiceParamValue(const char* address, unsigned long voice) {
        return fEngineCore->getVoiceParamValue(address, voice);
    }
    float getVoiceParamValue(int index, unsigned long voice) {
        return fEngineCore->getVoiceParamValue(index, voice);
    }
    const char* getVoiceParamAddress(int index, unsigned long voice) {
        return fEngineCore->getVoiceParamAddress(index, voice);
    }

    // There is no remote control over the network: always false.
    bool configureOSC(bool xmit, int inport, int outport, int errport, const char* address);

protected:
    // A processor of the embedding program's own (null for the level meter) and any driver (null
    // for none), both owned from here on; the client opens under client_name, or the processor's
    // name when it is null.
    DspMorva(dsp* processor, audio* driver, const char* client_name = nullptr);

private:
    static audio* createDriver(int sample_rate, int buffer_size, bool auto_connect);
    void init(dsp* processor, audio* driver, const char* client_name = nullptr);

    // Declared in this order so that the loader, with every sound resource, goes before the engine.
    std::unique_ptr<MorvaPolyEngine> fEngineCore;
    std::unique_ptr<SoundUI> fSoundLoader;
};
