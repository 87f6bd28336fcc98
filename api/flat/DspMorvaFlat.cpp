/*
 * Turns calls with C linkage into calls on a MorvaPolyEngine, whose own address serves as the
 * handle. A handle starts in create, passes through any number of forwarding calls and ends in
 * destroy, after which neither it nor a text obtained from the engine may be used. The forwarding
 * functions wrap one engine call in a lambda and hand it to onEngine, which runs it before
 * returning. Nothing is stored here between calls: all state lives in the engine.
 */
#include "api/flat/DspMorvaFlat.h"

#include "api/MorvaPolyEngine.h"
#include "audio/jackaudio.h"

#include <memory>

namespace {

// A flat function has no way to report a bad handle. Every function reaches the engine through
// here, so that a null handle gives the neutral result (false, 0, the empty text, no colour) and
// does nothing, and no function can miss the check.
template <typename Result, typename Operation>
Result onEngine(MorvaPolyEngine* engine, Result neutral, Operation operation) {
    // Result is deduced from both the neutral value and the explicit type of Result in the caller,
    // so "" arrives as a const char* and the neutral's type decides what the operation's result
    // converts to.
    return engine ? operation(*engine) : neutral;
}

// Chosen by argument count: operations without a result pass no neutral value.
template <typename Operation>
void onEngine(MorvaPolyEngine* engine, Operation operation) {
    if (engine) {
        operation(*engine);
    }
}

constexpr int kNoScreenColor = -1;
// Typed as unsigned long because it sets Result in onEngine: a plain 0 would deduce int and could
// cut a voice handle short.
constexpr unsigned long kNoVoice = 0;

} // namespace

extern "C" {

// Ownership moves to the caller only through release. On the null path the unique_ptr deletes the
// engine, and the processor with it.
MorvaPolyEngine* create(const char* client_name, bool auto_connect) {
    // The facade's engine: the level meter on a JACK driver (its sound loader has nothing to load
    // for the meter, which has no sound controls).
    auto engine =
        std::make_unique<MorvaPolyEngine>(nullptr, new jackaudio(auto_connect), nullptr, client_name);
    // The driver has said why when it could not open a client; a handle that can never run helps no one.
    return engine->hasAudioDriver() ? engine.release() : nullptr;
}

// A running engine needs no stop first, since its destructor stops the driver before closing it.
void destroy(MorvaPolyEngine* engine) {
    delete engine;
}

// Starting an engine that already runs gives true without starting the driver again.
bool start(MorvaPolyEngine* engine) {
    return onEngine(engine, false, [](MorvaPolyEngine& e) { return e.start(); });
}

void stop(MorvaPolyEngine* engine) {
    onEngine(engine, [](MorvaPolyEngine& e) { e.stop(); });
}

bool isRunning(MorvaPolyEngine* engine) {
    return onEngine(engine, false, [](MorvaPolyEngine& e) { return e.isRunning(); });
}

// The text belongs to the engine, is built once at construction and stays valid until destroy.
const char* getJSONUI(MorvaPolyEngine* engine) {
    return onEngine(engine, "", [](MorvaPolyEngine& e) { return e.getJSONUI(); });
}

const char* getJSONMeta(MorvaPolyEngine* engine) {
    return onEngine(engine, "", [](MorvaPolyEngine& e) { return e.getJSONMeta(); });
}

int getParamsCount(MorvaPolyEngine* engine) {
    return onEngine(engine, 0, [](MorvaPolyEngine& e) { return e.getParamsCount(); });
}

// The lambda copies the pointer, not the text, which is enough because it runs within this call. A
// known address also triggers the update pass; an unknown one does not.
void setParamValue(MorvaPolyEngine* engine, const char* address, float value) {
    onEngine(engine, [=](MorvaPolyEngine& e) { e.setParamValue(address, value); });
}

float getParamValue(MorvaPolyEngine* engine, const char* address) {
    return onEngine(engine, 0.0f, [=](MorvaPolyEngine& e) { return e.getParamValue(address); });
}

// Functions with C linkage cannot be overloaded, hence a separate name for access by index.
void setParamIdValue(MorvaPolyEngine* engine, int index, float value) {
    onEngine(engine, [=](MorvaPolyEngine& e) { e.setParamValue(index, value); });
}

// The neutral value is -1 because 0 is a valid index.
int getParamIndex(MorvaPolyEngine* engine, const char* address) {
    return onEngine(engine, -1, [=](MorvaPolyEngine& e) { return e.getParamIndex(address); });
}

float getParamIdValue(MorvaPolyEngine* engine, int index) {
    return onEngine(engine, 0.0f, [=](MorvaPolyEngine& e) { return e.getParamValue(index); });
}

const char* getParamAddress(MorvaPolyEngine* engine, int index) {
    return onEngine(engine, "", [=](MorvaPolyEngine& e) { return e.getParamAddress(index); });
}

void propagateAcc(MorvaPolyEngine* engine, int axis, float value) {
    onEngine(engine, [=](MorvaPolyEngine& e) { e.propagateAcc(axis, value); });
}

void propagateGyr(MorvaPolyEngine* engine, int axis, float value) {
    onEngine(engine, [=](MorvaPolyEngine& e) { e.propagateGyr(axis, value); });
}

void setAccConverter(MorvaPolyEngine* engine, int index, int axis, int curve, float amin, float amid,
                     float amax) {
    onEngine(engine, [=](MorvaPolyEngine& e) { e.setAccConverter(index, axis, curve, amin, amid, amax); });
}

void setGyrConverter(MorvaPolyEngine* engine, int index, int axis, int curve, float amin, float amid,
                     float amax) {
    onEngine(engine, [=](MorvaPolyEngine& e) { e.setGyrConverter(index, axis, curve, amin, amid, amax); });
}

float getCPULoad(MorvaPolyEngine* engine) {
    return onEngine(engine, 0.0f, [](MorvaPolyEngine& e) { return e.getCPULoad(); });
}

int getScreenColor(MorvaPolyEngine* engine) {
    return onEngine(engine, kNoScreenColor, [](MorvaPolyEngine& e) { return e.getScreenColor(); });
}

unsigned long keyOn(MorvaPolyEngine* engine, int pitch, int velocity) {
    return onEngine(engine, kNoVoice, [=](MorvaPolyEngine& e) { return e.keyOn(pitch, velocity); });
}

// The release velocity is fixed at 127. With a polyphonic engine, 1 means that the pitch was
// accepted, not that a note was sounding: pitch 60 gives 1, pitch 128 gives 0.
int keyOff(MorvaPolyEngine* engine, int pitch) {
    return onEngine(engine, 0, [=](MorvaPolyEngine& e) { return e.keyOff(pitch, 127); });
}

unsigned long newVoice(MorvaPolyEngine* engine) {
    return onEngine(engine, kNoVoice, [](MorvaPolyEngine& e) { return e.newVoice(); });
}

int deleteVoice(MorvaPolyEngine* engine, unsigned long voice) {
    return onEngine(engine, 0, [=](MorvaPolyEngine& e) { return e.deleteVoice(voice); });
}

void allNotesOff(MorvaPolyEngine* engine) {
    onEngine(engine, [](MorvaPolyEngine& e) { e.allNotesOff(); });
}

// The count selects what is read: 3 uses both data values, 2 ignores data2, 1 uses only time and
// type. Any other count delivers no message, though the update pass still runs.
void propagateMidi(MorvaPolyEngine* engine, int count, double time, int type, int channel, int data1,
                   int data2) {
    onEngine(engine, [=](MorvaPolyEngine& e) { e.propagateMidi(count, time, type, channel, data1, data2); });
}

void setVoiceParamValue(MorvaPolyEngine* engine, const char* address, unsigned long voice, float value) {
    onEngine(engine, [=](MorvaPolyEngine& e) { e.setVoiceParamValue(address, voice, value); });
}

// A result of 0 may be the control's real value or mean that the voice or address was null or the
// voice unknown.
float getVoiceParamValue(MorvaPolyEngine* engine, const char* address, unsigned long voice) {
    return onEngine(engine, 0.0f, [=](MorvaPolyEngine& e) { return e.getVoiceParamValue(address, voice); });
}

} // extern "C"
