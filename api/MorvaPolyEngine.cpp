#include "api/MorvaPolyEngine.h"

#include "midi/MidiMeta.h"
#include "poly/NoteRange.h"
#include "poly/mydsp_poly.h"
#include "processing/mydsp.h"
#include "sync/GUI.h"
#include "json/JSONUI.h"

#include <cstdint>
#include <iostream>
#include <iterator>

namespace {

// Reads the processor's "name", the JACK client name; the last "name" entry wins.
class MyMeta : public Meta {
public:
    void declare(const char* key, const char* value) override {
        // Converted to std::string so that the texts are compared and not the two pointers.
        if (std::string(key) == "name") {
            fName = value;
        }
    }
    // Stays when the metadata has no "name" entry, so there is a client name even then.
    std::string fName = "Dummy";
};

// The JSON builder is itself a UI visitor: the processor's walk over its own controls fills it,
// and the text is taken afterwards.
std::string describeControls(dsp* processor) {
    JSONUI json(processor->getNumInputs(), processor->getNumOutputs());
    processor->buildUserInterface(&json);
    return json.JSON(false);
}

std::string describeMetadata(dsp* processor) {
    JSONUI json(processor->getNumInputs(), processor->getNumOutputs());
    processor->metadata(&json);
    return json.JSON(false);
}

// The handle is the address of the voice's MapUI part, which need not equal the address of the
// dsp_voice itself. voiceOf therefore converts back to MapUI; both sides must keep the same type.
// A null voice becomes 0, the handle of no voice. unsigned long has to be as wide as a pointer.
unsigned long handleOf(MapUI* voice) {
    return static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(voice));
}

} // namespace

MorvaPolyEngine::MorvaPolyEngine(dsp* processor, audio* driver, midi_handler* midi_hub,
                                 const char* client_name) {
    init(processor ? processor : new mydsp(), driver, midi_hub, client_name);
}

MorvaPolyEngine::~MorvaPolyEngine() {
    // Stopped while the driver is still whole: a derived driver's destructor must not run while
    // the audio thread still calls its virtual operations.
    stop();
    // The driver goes first: once its client is closed no block is computed on the processor.
    fAudioDriver.reset();
    if (fExternalHub) {
        fExternalHub->removeMidiIn(fPolyProcessor);
    }
    // The processor goes last, as a member declared before the MIDI mapping: the mapping's items
    // point at its zones, and another engine's update pass may visit them until the mapping is gone.
}

void MorvaPolyEngine::init(dsp* processor, audio* driver, midi_handler* midi_hub, const char* client_name) {
    fIsRunning = false;
    bool midiSync = false;
    int nvoices = 0;
    MidiMeta::analyse(processor, midiSync, nvoices);
    fUIJson = describeControls(processor);
    fMetaJson = describeMetadata(processor);
    if (checkPolyphony(processor) && nvoices > 0) {
        if (nvoices > kMostVoices) {
            std::cerr << "nvoices " << nvoices << " is more than " << kMostVoices << ": running with "
                      << kMostVoices << " voices\n";
            nvoices = kMostVoices;
        }
        fPolyProcessor = new mydsp_poly(processor, nvoices, true, true);
        fFinalProcessor.reset(fPolyProcessor);
        fMidiHub.addMidiIn(fPolyProcessor);
        if (midi_hub) {
            midi_hub->addMidiIn(fPolyProcessor);
            fExternalHub = midi_hub;
        }
        fUIJson = describeControls(fFinalProcessor.get());
        fMetaJson = describeMetadata(fFinalProcessor.get());
    } else {
        fFinalProcessor.reset(processor);
    }
    {
        // Every item made whole before another engine's pass on another thread can reflect it.
        const GUI::RegistryGuard guard(GUI::registryLock());
        fFinalProcessor->buildUserInterface(&fMidiMapping);
    }
    fFinalProcessor->buildUserInterface(&fParams);

    MyMeta meta;
    fFinalProcessor->metadata(&meta);
    if (midi_hub) {
        midi_hub->setName(meta.fName);
    }

    std::unique_ptr<audio> owned(driver);
    if (owned &&
        owned->init(client_name && *client_name ? client_name : meta.fName.c_str(), fFinalProcessor.get())) {
        fAudioDriver = std::move(owned);
    }
}

bool MorvaPolyEngine::start() {
    if (!fIsRunning) {
        if (fPolyProcessor) {
            // No block runs while the driver is inactive: a voice mark left by a cut block goes.
            fPolyProcessor->resetVoiceAccess();
        }
        fIsRunning = fAudioDriver && fAudioDriver->start();
    }
    return fIsRunning;
}

// The flag makes a second stop harmless, which the destructor relies on when the caller has
// already stopped the engine.
void MorvaPolyEngine::stop() {
    if (fIsRunning) {
        fIsRunning = false;
        if (fAudioDriver) {
            fAudioDriver->stop();
        }
    }
}

void MorvaPolyEngine::setParamValue(const char* address, float value) {
    const int index = getParamIndex(address);
    if (index >= 0) {
        fParams.setParamValue(index, value);
        GUI::updateAllGuis();
    }
}

float MorvaPolyEngine::getParamValue(const char* address) const {
    const int index = getParamIndex(address);
    return index >= 0 ? fParams.getParamValue(index) : 0.0f;
}

void MorvaPolyEngine::setParamValue(int index, float value) {
    fParams.setParamValue(index, value);
    GUI::updateAllGuis();
}

float MorvaPolyEngine::getParamValue(int index) const {
    return fParams.getParamValue(index);
}

float MorvaPolyEngine::getParamMin(const char* address) const {
    const int index = getParamIndex(address);
    return index >= 0 ? fParams.getParamMin(index) : 0.0f;
}

float MorvaPolyEngine::getParamMax(const char* address) const {
    const int index = getParamIndex(address);
    return index >= 0 ? fParams.getParamMax(index) : 0.0f;
}

float MorvaPolyEngine::getParamInit(const char* address) const {
    const int index = getParamIndex(address);
    return index >= 0 ? fParams.getParamInit(index) : 0.0f;
}

const char* MorvaPolyEngine::getMetadata(const char* address, const char* key) const {
    return getMetadata(getParamIndex(address), key);
}

void MorvaPolyEngine::propagateAcc(int axis, float value) {
    fParams.propagateAcc(axis, value);
    GUI::updateAllGuis();
}

void MorvaPolyEngine::propagateGyr(int axis, float value) {
    fParams.propagateGyr(axis, value);
    GUI::updateAllGuis();
}

void MorvaPolyEngine::setAccConverter(int index, int axis, int curve, float amin, float amid, float amax) {
    fParams.setAccConverter(index, axis, curve, amin, amid, amax);
}

void MorvaPolyEngine::setGyrConverter(int index, int axis, int curve, float amin, float amid, float amax) {
    fParams.setGyrConverter(index, axis, curve, amin, amid, amax);
}

// A plain substring search over the whole control description, so a control labelled "polyphase"
// matches too. init still asks for a voice count above 0.
bool MorvaPolyEngine::checkPolyphony(dsp* processor) const {
    return fUIJson.find("keyboard") != std::string::npos || fUIJson.find("poly") != std::string::npos ||
           MidiMeta::checkPolyphony(processor);
}

void MorvaPolyEngine::setGroup(bool group) {
    if (fPolyProcessor) {
        fPolyProcessor->setGroup(group);
    }
}

// The answer is 0 without polyphony and also when the processor returns a null voice.
unsigned long MorvaPolyEngine::keyOn(int pitch, int velocity) {
    return fPolyProcessor ? handleOf(fPolyProcessor->keyOn(0, pitch, velocity)) : 0;
}

int MorvaPolyEngine::keyOff(int pitch, int velocity) {
    if (!fPolyProcessor || !isNoteValue(pitch) || !isNoteValue(velocity)) {
        return 0;
    }
    fPolyProcessor->keyOff(0, pitch, velocity);
    return 1;
}

unsigned long MorvaPolyEngine::newVoice() {
    return fPolyProcessor ? handleOf(fPolyProcessor->newVoice()) : 0;
}

int MorvaPolyEngine::deleteVoice(unsigned long voice) {
    if (!fPolyProcessor) {
        return 0;
    }
    // A handle of no voice is reported by the processor, as a pointer that is none of its voices.
    dsp_voice* found = voiceOf(voice);
    fPolyProcessor->deleteVoice(found);
    return found ? 1 : 0;
}

void MorvaPolyEngine::allNotesOff() {
    if (fPolyProcessor) {
        fPolyProcessor->allNotesOff(false);
    }
}

// count selects how much is read: 3 uses both data values, 2 only data1, 1 neither. With another
// count no message is sent, but the update pass still runs.
void MorvaPolyEngine::propagateMidi(int count, double time, int type, int channel, int data1, int data2) {
    if (count == 3) {
        fMidiHub.handleData2(time, type, channel, data1, data2);
    } else if (count == 2) {
        fMidiHub.handleData1(time, type, channel, data1);
    } else if (count == 1) {
        fMidiHub.handleSync(time, type);
    }
    GUI::updateAllGuis();
}

dsp_voice* MorvaPolyEngine::voiceOf(unsigned long voice) const {
    // Compared as identities only: a handle that is not one of the voices is never dereferenced.
    if (!fPolyProcessor || voice == 0) {
        return nullptr;
    }
    return fPolyProcessor->findVoice(reinterpret_cast<const MapUI*>(static_cast<std::uintptr_t>(voice)));
}

void MorvaPolyEngine::setVoiceParamValue(const char* address, unsigned long voice, float value) {
    if (dsp_voice* found = voiceOf(voice); found && address) {
        found->setParamValue(address, value);
    }
}

// The index is first turned into an address, which is what the voice is set by. With 3 controls,
// index 2 is the last accepted and 3 changes nothing.
void MorvaPolyEngine::setVoiceParamValue(int index, unsigned long voice, float value) {
    if (dsp_voice* found = voiceOf(voice); found && index < found->getParamsCount()) {
        found->setParamValue(found->getParamAddress(index), value);
    }
}

float MorvaPolyEngine::getVoiceParamValue(const char* address, unsigned long voice) {
    dsp_voice* found = voiceOf(voice);
    return found && address ? found->getParamValue(address) : 0.0f;
}

float MorvaPolyEngine::getVoiceParamValue(int index, unsigned long voice) {
    dsp_voice* found = voiceOf(voice);
    return found && index < found->getParamsCount() ? found->getParamValue(found->getParamAddress(index))
                                                    : 0.0f;
}

const char* MorvaPolyEngine::getVoiceParamAddress(int index, unsigned long voice) {
    dsp_voice* found = voiceOf(voice);
    if (!found || found->getParamsCount() == 0 || index >= found->getParamsCount()) {
        return "";
    }
    // The map's own key: it lives as long as the voice, where getParamAddress returns a copy.
    auto entry = found->getMap().begin();
    // The map has no random access, so the iterator steps key by key: index 2 moves two entries
    // past the first.
    std::advance(entry, index > 0 ? index : 0);
    return entry->first.c_str();
}
