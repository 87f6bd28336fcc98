#include "api/flat/DspMorvaFlat.h"

#include "api/MorvaPolyEngine.h"

extern "C" {

void destroy(MorvaPolyEngine* engine) {
    delete engine;
}

bool start(MorvaPolyEngine* engine) {
    return engine->start();
}

void stop(MorvaPolyEngine* engine) {
    engine->stop();
}

bool isRunning(MorvaPolyEngine* engine) {
    return engine->isRunning();
}

const char* getJSONUI(MorvaPolyEngine* engine) {
    return engine->getJSONUI();
}

const char* getJSONMeta(MorvaPolyEngine* engine) {
    return engine->getJSONMeta();
}

int getParamsCount(MorvaPolyEngine* engine) {
    return engine->getParamsCount();
}

void setParamValue(MorvaPolyEngine* engine, const char* address, float value) {
    engine->setParamValue(address, value);
}

float getParamValue(MorvaPolyEngine* engine, const char* address) {
    return engine->getParamValue(address);
}

void setParamIdValue(MorvaPolyEngine* engine, int index, float value) {
    engine->setParamValue(index, value);
}

float getParamIdValue(MorvaPolyEngine* engine, int index) {
    return engine->getParamValue(index);
}

const char* getParamAddress(MorvaPolyEngine* engine, int index) {
    return engine->getParamAddress(index);
}

void propagateAcc(MorvaPolyEngine* engine, int axis, float value) {
    engine->propagateAcc(axis, value);
}

void propagateGyr(MorvaPolyEngine* engine, int axis, float value) {
    engine->propagateGyr(axis, value);
}

void setAccConverter(MorvaPolyEngine* engine, int index, int axis, int curve, float amin, float amid,
                     float amax) {
    engine->setAccConverter(index, axis, curve, amin, amid, amax);
}

void setGyrConverter(MorvaPolyEngine* engine, int index, int axis, int curve, float amin, float amid,
                     float amax) {
    engine->setGyrConverter(index, axis, curve, amin, amid, amax);
}

float getCPULoad(MorvaPolyEngine* engine) {
    return engine->getCPULoad();
}

int getScreenColor(MorvaPolyEngine* engine) {
    return engine->getScreenColor();
}

unsigned long keyOn(MorvaPolyEngine* engine, int pitch, int velocity) {
    return engine->keyOn(pitch, velocity);
}

int keyOff(MorvaPolyEngine* engine, int pitch) {
    return engine->keyOff(pitch, 127);
}

unsigned long newVoice(MorvaPolyEngine* engine) {
    return engine->newVoice();
}

int deleteVoice(MorvaPolyEngine* engine, unsigned long voice) {
    return engine->deleteVoice(voice);
}

void allNotesOff(MorvaPolyEngine* engine) {
    engine->allNotesOff();
}

void propagateMidi(MorvaPolyEngine* engine, int count, double time, int type, int channel, int data1,
                   int data2) {
    engine->propagateMidi(count, time, type, channel, data1, data2);
}

void setVoiceParamValue(MorvaPolyEngine* engine, const char* address, unsigned long voice, float value) {
    engine->setVoiceParamValue(address, voice, value);
}

float getVoiceParamValue(MorvaPolyEngine* engine, const char* address, unsigned long voice) {
    return engine->getVoiceParamValue(address, voice);
}

} // extern "C"
