// The engine: owns the processor that runs, its parameter table, its two JSON texts, its driver, and
// its MIDI hub with the MIDI mapping; a processor that asks for voices runs as a polyphonic one.
#pragma once

#include "audio/audio.h"
#include "controls/APIUI.h"
#include "controls/RuntimeExport.h"
#include "midi/MidiUI.h"
#include "midi/midi_handler.h"
#include "processing/dsp.h"

#include <memory>
#include <string>

class dsp_voice;
class mydsp_poly;

// The most voices a processor's "nvoices" gets: each voice is a whole copy of the processor with
// buffers of its own, so a larger count only exhausts memory. More is cut to this, with a line on
// standard error.
inline constexpr int kMostVoices = 256;

// Every operation runs on the application's thread. The audio thread computes the processor at
// the same time; control values are exchanged only through the zones.
// A parameter index outside 0..getParamsCount()-1 and an address that is null or unknown give
// neutral results (0, the empty text) and change nothing.
class DOMEGAUGE_API MorvaPolyEngine {
public:
    // Takes ownership of the processor and the driver; a null processor means the level meter. The
    // external MIDI hub stays the caller's and must outlive the engine: it is named after the
    // processor and, for a polyphonic one, delivers notes to it too. The driver opens under
    // client_name, or when that is null or empty under the processor's "name" metadata.
    MorvaPolyEngine(dsp* processor, audio* driver, midi_handler* midi_hub = nullptr,
                    const char* client_name = nullptr);
    virtual ~MorvaPolyEngine();

    MorvaPolyEngine(const MorvaPolyEngine&) = delete;
    MorvaPolyEngine& operator=(const MorvaPolyEngine&) = delete;

    bool start();
    void stop();
    bool isRunning() const { return fIsRunning; }

    int getParamsCount() const { return fParams.getParamsCount(); }
    // The index of an address or a label, -1 for none. Indexes follow the order of description,
    // which for the level meter is its address order, not its channel order.
    int getParamIndex(const char* address) const { return address ? fParams.getParamIndex(address) : -1; }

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
    void setGroup(bool group);

    // Notes and voices. A voice handle names one voice of the polyphonic processor, 0 none. Without
    // polyphony every operation answers 0 and changes nothing. A handle that is not one of this
    // engine's voices is never followed: it gives 0, the empty text or no change.
    // A pitch or velocity outside 0..127 is refused: keyOn gives 0, keyOff 0, and nothing changes.
    unsigned long keyOn(int pitch, int velocity);
    int keyOff(int pitch, int velocity);
    unsigned long newVoice();
    int deleteVoice(unsigned long voice);
    void allNotesOff();

    // A MIDI message of 1, 2 or 3 bytes, already split, into the engine's hub; then the update pass.
    void propagateMidi(int count, double time, int type, int channel, int data1, int data2);

    // One voice's own controls, by address or by the index of its address in byte-wise order; no
    // update pass. An address text stays valid while the voice exists.
    void setVoiceParamValue(const char* address, unsigned long voice, float value);
    void setVoiceParamValue(int index, unsigned long voice, float value);
    float getVoiceParamValue(const char* address, unsigned long voice);
    float getVoiceParamValue(int index, unsigned long voice);
    const char* getVoiceParamAddress(int index, unsigned long voice);

    void propagateAcc(int axis, float value);
    void propagateGyr(int axis, float value);
    void setAccConverter(int index, int axis, int curve, float amin, float amid, float amax);
    void setGyrConverter(int index, int axis, int curve, float amin, float amid, float amax);
    int getScreenColor() const { return fParams.getScreenColor(); }

    float getCPULoad() const { return fAudioDriver ? fAudioDriver->getCPULoad() : 0.0f; }
    // Whether the driver opened its client; without one the engine computes nothing.
    bool hasAudioDriver() const { return fAudioDriver != nullptr; }
    // The name the server gave the client (empty without a driver).
    const char* getClientName() const { return fAudioDriver ? fAudioDriver->getClientName() : ""; }

private:
    void init(dsp* processor, audio* driver, midi_handler* midi_hub, const char* client_name);
    // The control description mentions "keyboard" or "poly", or the processor has note controls.
    bool checkPolyphony(dsp* processor) const;
    // The voice with that identity, or null for any other value.
    dsp_voice* voiceOf(unsigned long voice) const;

    // The same object as fFinalProcessor when the processor plays as several voices, else null.
    mydsp_poly* fPolyProcessor = nullptr;
    std::unique_ptr<dsp> fFinalProcessor;
    APIUI fParams;
    std::string fUIJson;
    std::string fMetaJson;
    bool fIsRunning = false;
    std::unique_ptr<audio> fAudioDriver;
    midi_handler fMidiHub{"MIDIHandler"};
    // Registers itself as the hub's first receiver.
    MidiUI fMidiMapping{&fMidiHub, false};
    // The caller's hub that the polyphonic processor was added to, left before the processor goes.
    midi_handler* fExternalHub = nullptr;
};
