// The public API as plain functions over an engine handle, callable from other languages by name.
// They live in a library of their own, which the application does not load: their plain names would
// otherwise bind the calls of any later library to its own functions of the same names.
#pragma once

class MorvaPolyEngine;

// The handle is an engine pointer that its creator hands out; there is no creation function here.
// A null handle is refused quietly: the function does nothing and gives false, 0, the empty text,
// or -1 (no screen colour).
// Every function declared here is exported from that library, whatever its build's default.
#pragma GCC visibility push(default)
extern "C" {
void destroy(MorvaPolyEngine* engine);

bool start(MorvaPolyEngine* engine);
void stop(MorvaPolyEngine* engine);
bool isRunning(MorvaPolyEngine* engine);

const char* getJSONUI(MorvaPolyEngine* engine);
const char* getJSONMeta(MorvaPolyEngine* engine);
int getParamsCount(MorvaPolyEngine* engine);

void setParamValue(MorvaPolyEngine* engine, const char* address, float value);
float getParamValue(MorvaPolyEngine* engine, const char* address);
void setParamIdValue(MorvaPolyEngine* engine, int index, float value);
float getParamIdValue(MorvaPolyEngine* engine, int index);
const char* getParamAddress(MorvaPolyEngine* engine, int index);

void propagateAcc(MorvaPolyEngine* engine, int axis, float value);
void propagateGyr(MorvaPolyEngine* engine, int axis, float value);
void setAccConverter(MorvaPolyEngine* engine, int index, int axis, int curve, float amin, float amid,
                     float amax);
void setGyrConverter(MorvaPolyEngine* engine, int index, int axis, int curve, float amin, float amid,
                     float amax);

float getCPULoad(MorvaPolyEngine* engine);
int getScreenColor(MorvaPolyEngine* engine);

// Voice handles as the engine gives them; with the level meter every one answers 0.
unsigned long keyOn(MorvaPolyEngine* engine, int pitch, int velocity);
int keyOff(MorvaPolyEngine* engine, int pitch);
unsigned long newVoice(MorvaPolyEngine* engine);
int deleteVoice(MorvaPolyEngine* engine, unsigned long voice);
void allNotesOff(MorvaPolyEngine* engine);
void propagateMidi(MorvaPolyEngine* engine, int count, double time, int type, int channel, int data1,
                   int data2);
void setVoiceParamValue(MorvaPolyEngine* engine, const char* address, unsigned long voice, float value);
float getVoiceParamValue(MorvaPolyEngine* engine, const char* address, unsigned long voice);
}
#pragma GCC visibility pop
