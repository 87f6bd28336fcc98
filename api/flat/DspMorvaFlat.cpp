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

} // extern "C"
