// The public API as plain functions over an engine handle, callable from C, from C++ and from any
// language that loads a C library by name (Python's ctypes, for instance). They live in a library
// of their own (libdspmorva_c), which the application does not load: their plain names would
// otherwise bind the calls of any later library to its own functions of the same names.
//
// Parameter indices follow the parameter table's order, the order in which the processor describes
// its controls. The level meter describes them in address order (byte-wise), not channel order:
// index 0 is channel 0, index 1 channel 1, index 2 channel 10, index 63 channel 9.
// Channel N's meter is the one whose address starts with "/Meter/N/", so in one line:
//     for (i = 0; i < 64; ++i) if (atoi(getParamAddress(h, i) + 7) == N) level = getParamIdValue(h, i);
// and getParamIndex(h, address) gives the index of an address.
#pragma once

#ifdef __cplusplus
class MorvaPolyEngine;
extern "C" {
#else
#include <stdbool.h>
// Opaque in C: only the functions below look inside.
typedef struct MorvaPolyEngine MorvaPolyEngine;
#endif

// A handle comes from create, or is an engine pointer that C++ code made. A null handle is refused
// quietly: the function does nothing and gives false, 0, the empty text, -1 (no index, no screen
// colour). Every function declared here is exported from the library, whatever its build's default.
// All of them run on the application's thread.
#pragma GCC visibility push(default)

// The level meter on JACK, as the facade builds it: a client named client_name (null or empty: the
// meter's own name, "peakwatch"; the server may give another when that one is taken), with the
// outputs joined to the physical playback ports at start when auto_connect is true. Null, after the
// reason on standard error, when no JACK client can be opened.
MorvaPolyEngine* create(const char* client_name, bool auto_connect);
// Deletes the engine, whoever made it, closing its client; null does nothing.
void destroy(MorvaPolyEngine* engine);

bool start(MorvaPolyEngine* engine);
void stop(MorvaPolyEngine* engine);
bool isRunning(MorvaPolyEngine* engine);

const char* getJSONUI(MorvaPolyEngine* engine);
const char* getJSONMeta(MorvaPolyEngine* engine);
int getParamsCount(MorvaPolyEngine* engine);

void setParamValue(MorvaPolyEngine* engine, const char* address, float value);
float getParamValue(MorvaPolyEngine* engine, const char* address);
// The index of an address (or of a control's label), -1 when there is none.
int getParamIndex(MorvaPolyEngine* engine, const char* address);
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

#pragma GCC visibility pop
#ifdef __cplusplus
}
#endif
