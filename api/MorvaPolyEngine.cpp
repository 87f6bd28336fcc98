#include "api/MorvaPolyEngine.h"

#include "processing/mydsp.h"
#include "sync/GUI.h"
#include "json/JSONUI.h"

namespace {

// Reads the processor's "name", the JACK client name; the last "name" entry wins.
class MyMeta : public Meta {
public:
    void declare(const char* key, const char* value) override {
        if (std::string(key) == "name") {
            fName = value;
        }
    }
    std::string fName = "Dummy";
};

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

} // namespace

MorvaPolyEngine::MorvaPolyEngine(dsp* processor, audio* driver, const char* client_name) {
    init(processor ? processor : new mydsp(), driver, client_name);
}

MorvaPolyEngine::~MorvaPolyEngine() {
    // Stopped while the driver is still whole: a derived driver's destructor must not run while
    // the audio thread still calls its virtual operations.
    stop();
    // The driver goes first: once its client is closed no block is computed on the processor.
    fAudioDriver.reset();
    fFinalProcessor.reset();
}

void MorvaPolyEngine::init(dsp* processor, audio* driver, const char* client_name) {
    fIsRunning = false;
    fUIJson = describeControls(processor);
    fMetaJson = describeMetadata(processor);
    // One voice: the processor itself runs. The polyphonic branch chooses another one here.
    fFinalProcessor.reset(processor);
    fFinalProcessor->buildUserInterface(&fParams);

    MyMeta meta;
    fFinalProcessor->metadata(&meta);

    std::unique_ptr<audio> owned(driver);
    if (owned && owned->init(client_name ? client_name : meta.fName.c_str(), fFinalProcessor.get())) {
        fAudioDriver = std::move(owned);
    }
}

bool MorvaPolyEngine::start() {
    if (!fIsRunning) {
        fIsRunning = fAudioDriver && fAudioDriver->start();
    }
    return fIsRunning;
}

void MorvaPolyEngine::stop() {
    if (fIsRunning) {
        fIsRunning = false;
        if (fAudioDriver) {
            fAudioDriver->stop();
        }
    }
}

void MorvaPolyEngine::setParamValue(const char* address, float value) {
    const int index = indexOf(address);
    if (index >= 0) {
        fParams.setParamValue(index, value);
        GUI::updateAllGuis();
    }
}

float MorvaPolyEngine::getParamValue(const char* address) const {
    const int index = indexOf(address);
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
    const int index = indexOf(address);
    return index >= 0 ? fParams.getParamMin(index) : 0.0f;
}

float MorvaPolyEngine::getParamMax(const char* address) const {
    const int index = indexOf(address);
    return index >= 0 ? fParams.getParamMax(index) : 0.0f;
}

float MorvaPolyEngine::getParamInit(const char* address) const {
    const int index = indexOf(address);
    return index >= 0 ? fParams.getParamInit(index) : 0.0f;
}

const char* MorvaPolyEngine::getMetadata(const char* address, const char* key) const {
    return getMetadata(indexOf(address), key);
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
