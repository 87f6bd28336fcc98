// Every public entry called with what a careless or hostile caller passes: indexes out of range,
// null and unknown addresses, null keys, sensor axes and curves that do not exist, and for the flat
// functions a null handle. Each call gives its neutral result and changes nothing.
#include "api/DspMorva.h"
#include "api/MorvaPolyEngine.h"
#include "api/flat/DspMorvaFlat.h"
#include "support/ControlsOnlyDsp.h"

#include "poly/SineSynth.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Three controls: one following the accelerometer's axis 0, one the gyroscope's axis 1, and a
// bargraph. Parameter indexes 0, 1 and 2; index 3 is the first out of range.
class SensorFixtureDsp : public ControlsOnlyDsp {
public:
    // No audio channels: the fixture exists for its controls, and the tests reach them by address
    // or index.
    int getNumInputs() override { return 0; }
    int getNumOutputs() override { return 0; }
    void buildUserInterface(UI* ui) override {
        // The box label becomes the first part of each address, so the first slider is
        // "/fixture/tilt". "/fixture" alone names the group and must read as unknown.
        ui->openVerticalBox("fixture");
        // The first number of the metadata is the axis: 0 here and 1 for the gyroscope below. The
        // tests drive exactly these axes in expectUntouched(), so a change here must be made there
        // too. The -10 to 10 that follows is why a reading of 10 is expected to push the slider to
        // its top, 100.
        ui->declare(&fTilt, "acc", "0 0 -10 0 10");
        ui->addHorizontalSlider("tilt", &fTilt, 50, 0, 100, 1);
        ui->declare(&fRoll, "gyr", "1 0 -10 0 10");
        ui->addHorizontalSlider("roll", &fRoll, 50, 0, 100, 1);
        // Gives parameter 2 a metadata entry, so the rows that ask it for a null key meet a
        // control that does have metadata.
        ui->declare(&fLevel, "unit", "dB");
        ui->addVerticalBargraph("level", &fLevel, -70, 10);
        ui->closeBox();
    }
    // Returns a new object with the initial values, not a copy of the current ones.
    dsp* clone() override { return new SensorFixtureDsp(); }
    void metadata(Meta* m) override { m->declare("name", "hostile_fixture"); }
    using dsp::compute;
    // Does nothing, so a control's value can change only through a setter or a sensor, and the
    // exact comparisons below hold.
    void compute(int, float**, float**) override {}

private:
    // Both sliders start at the middle of 0 to 100 and the bargraph at its minimum. None of these
    // equals a value in kKnown, so a control that was reset would be noticed.
    float fTilt = 50;
    float fRoll = 50;
    float fLevel = -70;
};

// The facade over the fixture, without a driver: no server needed, nothing computes.
class FixtureFacade : public DspMorva {
public:
    FixtureFacade() : DspMorva(new SensorFixtureDsp(), nullptr) {}
};

// Also serves as the first index out of range in the tables. Adding a control to the fixture means
// changing this count, kKnown and the checks in expectUntouched().
constexpr int kParams = 3;
// Each value lies inside its control's range and differs from its initial value, from the 1 that
// most setter rows write and from the 100 the sensors produce. A hostile call that got through
// would therefore show as a difference. All three are whole numbers, so they survive float storage
// exactly and can be compared with EXPECT_EQ.
const float kKnown[kParams] = {20.0f, 30.0f, -12.0f};

// The show() overloads turn every result into text, so that one table can hold calls of different
// return types. Floats get six decimals: 0.0f becomes "0.000000", which cannot be confused with
// the int 0, shown as "0".
std::string show(float value) {
    return std::to_string(value);
}
// The quotes keep an empty string ('') apart from a null pointer (null), so a row that expects
// show("") fails if the call returns null. Without this overload a const char* would convert to
// bool, and any text would show as "true".
std::string show(const char* text) {
    return text ? "'" + std::string(text) + "'" : "null";
}
std::string show(bool value) {
    return value ? "true" : "false";
}
// Takes the int results. The keyOn and newVoice rows cast to int first, so that this overload is
// picked without ambiguity.
std::string show(int value) {
    return std::to_string(value);
}

// A long address and one that is not valid UTF-8: neither names a control.
const std::string kLongAddress = "/fixture/" + std::string(100000, 't');
// The bytes 0xFF and 0xFE occur nowhere in valid UTF-8, and 0x80 is a continuation byte with no
// lead byte before it.
const char* const kBadBytes = "/fixture/\xff\xfe\x80";

// One table row: a call on an Api and the text it must give. Calls that return void use the comma
// operator, as in "return f.setParamValue(-1, 1.0f), \"\";", so they too yield a string and can be
// compared with an empty neutral. The Api is passed by non-const reference, which for the flat
// functions is a reference to the engine pointer itself.
template <class Api>
struct HostileCall {
    const char* name;
    std::function<std::string(Api&)> call;
    std::string neutral; // empty for calls without a result
    // GoogleTest finds this friend by argument-dependent lookup and prints the row's name when a
    // test fails, instead of dumping the object's bytes.
    friend void PrintTo(const HostileCall& c, std::ostream* os) { *os << c.name; }
};

using FacadeCall = HostileCall<DspMorva>;

const std::vector<FacadeCall>& facadeCalls() {
    // Built on the first call and kept for the whole run. Where a row refuses a converter, its
    // other arguments matter: curve 4 is sent for parameter 0 with axis 1, so if it were accepted
    // the slider would stop following axis 0 and expectUntouched() would see it. The sensor rows
    // send 10, which would drive a bound slider to 100 if a bad axis were mistaken for a good one.
    static const std::vector<FacadeCall> calls = {
        {"value of a null address", [](DspMorva& f) { return show(f.getParamValue(nullptr)); }, show(0.0f)},
        {"value of the empty address", [](DspMorva& f) { return show(f.getParamValue("")); }, show(0.0f)},
        {"value of an unknown address", [](DspMorva& f) { return show(f.getParamValue("/fixture/x")); },
         show(0.0f)},
        {"value of a group's address", [](DspMorva& f) { return show(f.getParamValue("/fixture")); },
         show(0.0f)},
        {"value of a long address", [](DspMorva& f) { return show(f.getParamValue(kLongAddress.c_str())); },
         show(0.0f)},
        {"value of invalid bytes", [](DspMorva& f) { return show(f.getParamValue(kBadBytes)); }, show(0.0f)},
        {"set a null address", [](DspMorva& f) { return f.setParamValue(nullptr, 1e30f), ""; }, ""},
        {"set an unknown address", [](DspMorva& f) { return f.setParamValue("/fixture/x", 1.0f), ""; }, ""},
        {"value of index -1", [](DspMorva& f) { return show(f.getParamValue(-1)); }, show(0.0f)},
        {"value of the first index out", [](DspMorva& f) { return show(f.getParamValue(kParams)); },
         show(0.0f)},
        {"value of INT_MIN", [](DspMorva& f) { return show(f.getParamValue(INT_MIN)); }, show(0.0f)},
        {"value of INT_MAX", [](DspMorva& f) { return show(f.getParamValue(INT_MAX)); }, show(0.0f)},
        {"set index -1", [](DspMorva& f) { return f.setParamValue(-1, 1.0f), ""; }, ""},
        {"set the first index out", [](DspMorva& f) { return f.setParamValue(kParams, 1.0f), ""; }, ""},
        {"set INT_MIN", [](DspMorva& f) { return f.setParamValue(INT_MIN, 1.0f), ""; }, ""},
        {"address of index -1", [](DspMorva& f) { return show(f.getParamAddress(-1)); }, show("")},
        {"address of the first index out", [](DspMorva& f) { return show(f.getParamAddress(kParams)); },
         show("")},
        {"address of INT_MIN", [](DspMorva& f) { return show(f.getParamAddress(INT_MIN)); }, show("")},
        {"minimum of a null address", [](DspMorva& f) { return show(f.getParamMin(nullptr)); }, show(0.0f)},
        {"maximum of an unknown address", [](DspMorva& f) { return show(f.getParamMax("/x")); }, show(0.0f)},
        {"initial value of a null address", [](DspMorva& f) { return show(f.getParamInit(nullptr)); },
         show(0.0f)},
        {"minimum of index -1", [](DspMorva& f) { return show(f.getParamMin(-1)); }, show(0.0f)},
        {"maximum of the first index out", [](DspMorva& f) { return show(f.getParamMax(kParams)); },
         show(0.0f)},
        {"initial value of INT_MAX", [](DspMorva& f) { return show(f.getParamInit(INT_MAX)); }, show(0.0f)},
        {"metadata of a null address", [](DspMorva& f) { return show(f.getMetadata(nullptr, "acc")); },
         show("")},
        {"metadata of an unknown address", [](DspMorva& f) { return show(f.getMetadata("/x", "acc")); },
         show("")},
        {"metadata with a null key",
         [](DspMorva& f) { return show(f.getMetadata("/fixture/tilt", nullptr)); }, show("")},
        {"metadata with an unknown key",
         [](DspMorva& f) { return show(f.getMetadata("/fixture/tilt", "x")); }, show("")},
        {"metadata of index -1", [](DspMorva& f) { return show(f.getMetadata(-1, "unit")); }, show("")},
        {"metadata of the first index out", [](DspMorva& f) { return show(f.getMetadata(kParams, "unit")); },
         show("")},
        {"metadata of an index with a null key", [](DspMorva& f) { return show(f.getMetadata(2, nullptr)); },
         show("")},
        {"accelerometer axis -1", [](DspMorva& f) { return f.propagateAcc(-1, 10.0f), ""; }, ""},
        {"accelerometer axis 3", [](DspMorva& f) { return f.propagateAcc(3, 10.0f), ""; }, ""},
        {"gyroscope axis INT_MAX", [](DspMorva& f) { return f.propagateGyr(INT_MAX, 10.0f), ""; }, ""},
        {"gyroscope axis INT_MIN", [](DspMorva& f) { return f.propagateGyr(INT_MIN, 10.0f), ""; }, ""},
        {"accelerometer converter of index -1",
         [](DspMorva& f) { return f.setAccConverter(-1, 0, 0, -1, 0, 1), ""; }, ""},
        {"accelerometer converter of the first index out",
         [](DspMorva& f) { return f.setAccConverter(kParams, -1, 0, -1, 0, 1), ""; }, ""},
        {"accelerometer converter on axis 3",
         [](DspMorva& f) { return f.setAccConverter(0, 3, 0, -1, 0, 1), ""; }, ""},
        {"accelerometer converter on axis -2",
         [](DspMorva& f) { return f.setAccConverter(0, -2, 0, -1, 0, 1), ""; }, ""},
        {"accelerometer converter with curve 4",
         [](DspMorva& f) { return f.setAccConverter(0, 1, 4, -1, 0, 1), ""; }, ""},
        {"accelerometer converter with curve -1",
         [](DspMorva& f) { return f.setAccConverter(0, 1, -1, -1, 0, 1), ""; }, ""},
        {"gyroscope converter of INT_MIN",
         [](DspMorva& f) { return f.setGyrConverter(INT_MIN, 0, 0, -1, 0, 1), ""; }, ""},
        {"gyroscope converter on axis INT_MAX",
         [](DspMorva& f) { return f.setGyrConverter(1, INT_MAX, 0, -1, 0, 1), ""; }, ""},
        {"gyroscope converter with curve INT_MAX",
         [](DspMorva& f) { return f.setGyrConverter(1, 0, INT_MAX, -1, 0, 1), ""; }, ""},
    };
    return calls;
}

// The known values every call starts from, and a check that the call left them and both sensor
// bindings as they were: a refused converter request must not switch the existing ones off.
template <class Set, class Get, class Acc, class Gyr>
void expectUntouched(Set set, Get get, Acc acc, Gyr gyr) {
    // The values are compared before any sensor is moved, because the sensor calls below overwrite
    // parameters 0 and 1.
    for (int p = 0; p < kParams; ++p) {
        EXPECT_EQ(get(p), kKnown[p]) << "parameter " << p << " changed";
    }
    // 10 is the top of the range declared in the fixture, so a binding that still works takes tilt
    // from 20 and roll from 30 to their maximum, 100. A binding that was switched off or moved to
    // another axis would leave the old value in place.
    acc(10.0f);
    gyr(10.0f);
    EXPECT_EQ(get(0), 100.0f) << "the accelerometer binding no longer moves its control";
    EXPECT_EQ(get(1), 100.0f) << "the gyroscope binding no longer moves its control";
    // No sensor is bound to the bargraph, so it must still hold -12 after both have moved.
    EXPECT_EQ(get(2), kKnown[2]);
    // Puts the known values back, so the caller gets the controls as they were before the sensor
    // check.
    for (int p = 0; p < kParams; ++p) {
        set(p, kKnown[p]);
    }
}

class HostileFacadeCalls : public testing::TestWithParam<FacadeCall> {};

// Every row gets a facade of its own, so one call's effects cannot hide or cause a failure in
// another row.
TEST_P(HostileFacadeCalls, GiveTheNeutralResultAndChangeNothing) {
    FixtureFacade facade;
    // Stops here if the count is off, because kParams would then no longer be the first index out
    // of range and the rows would test something else.
    ASSERT_EQ(facade.getParamsCount(), kParams);
    for (int p = 0; p < kParams; ++p) {
        facade.setParamValue(p, kKnown[p]);
    }
    EXPECT_EQ(GetParam().call(facade), GetParam().neutral);
    // The lambdas let expectUntouched() serve both the facade and the flat functions. Axis 0 for
    // the accelerometer and axis 1 for the gyroscope are the ones the fixture declares.
    expectUntouched([&](int p, float v) { facade.setParamValue(p, v); },
                    [&](int p) { return facade.getParamValue(p); },
                    [&](float v) { facade.propagateAcc(0, v); }, [&](float v) { facade.propagateGyr(1, v); });
    // The fixture declares only acc, gyr and unit metadata, so there is no screen colour to report
    // and the answer is -1.
    EXPECT_EQ(facade.getScreenColor(), -1);
}

// No name generator is given, so the tests are numbered. The row names contain spaces, which
// GoogleTest does not accept in a test name; they show up through PrintTo instead.
INSTANTIATE_TEST_SUITE_P(Table, HostileFacadeCalls, testing::ValuesIn(facadeCalls()));

using FlatCall = HostileCall<MorvaPolyEngine*>;

// The flat functions, each with the hostile arguments of its kind. Called with a live handle they
// meet the engine's own checks; with a null handle every one of them gives its neutral result.
const std::vector<FlatCall>& flatCalls() {
    // Each row runs twice, on a live engine and on a null handle, so its neutral result must hold
    // for both. start gives false on the live engine too, because that engine is built without a
    // driver. A call such as getParamsCount cannot stand here: it gives 3 on the fixture and 0 on
    // null.
    static const std::vector<FlatCall> calls = {
        {"start", [](MorvaPolyEngine*& e) { return show(start(e)); }, show(false)},
        {"stop", [](MorvaPolyEngine*& e) { return stop(e), ""; }, ""},
        {"isRunning", [](MorvaPolyEngine*& e) { return show(isRunning(e)); }, show(false)},
        {"getCPULoad", [](MorvaPolyEngine*& e) { return show(getCPULoad(e)); }, show(0.0f)},
        {"getScreenColor", [](MorvaPolyEngine*& e) { return show(getScreenColor(e)); }, show(-1)},
        {"getParamValue of a null address",
         [](MorvaPolyEngine*& e) { return show(getParamValue(e, nullptr)); }, show(0.0f)},
        {"getParamValue of an unknown address",
         [](MorvaPolyEngine*& e) { return show(getParamValue(e, "/fixture/x")); }, show(0.0f)},
        {"getParamValue of a long address",
         [](MorvaPolyEngine*& e) { return show(getParamValue(e, kLongAddress.c_str())); }, show(0.0f)},
        {"getParamValue of invalid bytes",
         [](MorvaPolyEngine*& e) { return show(getParamValue(e, kBadBytes)); }, show(0.0f)},
        {"setParamValue of a null address",
         [](MorvaPolyEngine*& e) { return setParamValue(e, nullptr, 1.0f), ""; }, ""},
        {"setParamValue of an unknown address",
         [](MorvaPolyEngine*& e) { return setParamValue(e, "/fixture/x", 1.0f), ""; }, ""},
        {"getParamIdValue of -1", [](MorvaPolyEngine*& e) { return show(getParamIdValue(e, -1)); },
         show(0.0f)},
        {"getParamIdValue of the first index out",
         [](MorvaPolyEngine*& e) { return show(getParamIdValue(e, kParams)); }, show(0.0f)},
        {"getParamIdValue of INT_MAX", [](MorvaPolyEngine*& e) { return show(getParamIdValue(e, INT_MAX)); },
         show(0.0f)},
        {"setParamIdValue of -1", [](MorvaPolyEngine*& e) { return setParamIdValue(e, -1, 1.0f), ""; }, ""},
        {"setParamIdValue of INT_MIN",
         [](MorvaPolyEngine*& e) { return setParamIdValue(e, INT_MIN, 1.0f), ""; }, ""},
        {"getParamAddress of -1", [](MorvaPolyEngine*& e) { return show(getParamAddress(e, -1)); }, show("")},
        {"getParamAddress of the first index out",
         [](MorvaPolyEngine*& e) { return show(getParamAddress(e, kParams)); }, show("")},
        {"propagateAcc on axis -1", [](MorvaPolyEngine*& e) { return propagateAcc(e, -1, 10.0f), ""; }, ""},
        {"propagateGyr on axis 3", [](MorvaPolyEngine*& e) { return propagateGyr(e, 3, 10.0f), ""; }, ""},
        {"setAccConverter of the first index out",
         [](MorvaPolyEngine*& e) { return setAccConverter(e, kParams, -1, 0, -1, 0, 1), ""; }, ""},
        {"setAccConverter on axis 3",
         [](MorvaPolyEngine*& e) { return setAccConverter(e, 0, 3, 0, -1, 0, 1), ""; }, ""},
        {"setAccConverter with curve 4",
         [](MorvaPolyEngine*& e) { return setAccConverter(e, 0, 1, 4, -1, 0, 1), ""; }, ""},
        {"setGyrConverter of -1",
         [](MorvaPolyEngine*& e) { return setGyrConverter(e, -1, 0, 0, -1, 0, 1), ""; }, ""},
        {"setGyrConverter with curve -1",
         [](MorvaPolyEngine*& e) { return setGyrConverter(e, 1, 0, -1, -1, 0, 1), ""; }, ""},
    };
    return calls;
}

// With a null handle, the calls whose answer an engine without controls gives anyway.
const std::vector<FlatCall>& nullHandleOnlyCalls() {
    // These rows would break the live-engine test. Reading parameter 0 would give 20 instead of 0,
    // setting it would change a known value, and destroy would free the engine that the test goes
    // on using and destroys itself.
    static const std::vector<FlatCall> calls = {
        {"getJSONUI", [](MorvaPolyEngine*& e) { return show(getJSONUI(e)); }, show("")},
        {"getJSONMeta", [](MorvaPolyEngine*& e) { return show(getJSONMeta(e)); }, show("")},
        {"getParamsCount", [](MorvaPolyEngine*& e) { return show(getParamsCount(e)); }, show(0)},
        {"getParamAddress of 0", [](MorvaPolyEngine*& e) { return show(getParamAddress(e, 0)); }, show("")},
        {"getParamIdValue of 0", [](MorvaPolyEngine*& e) { return show(getParamIdValue(e, 0)); }, show(0.0f)},
        {"setParamIdValue of 0", [](MorvaPolyEngine*& e) { return setParamIdValue(e, 0, 1.0f), ""; }, ""},
        {"getParamValue of a known address",
         [](MorvaPolyEngine*& e) { return show(getParamValue(e, "/fixture/tilt")); }, show(0.0f)},
        {"setParamValue of a known address",
         [](MorvaPolyEngine*& e) { return setParamValue(e, "/fixture/tilt", 1.0f), ""; }, ""},
        {"propagateAcc on axis 0", [](MorvaPolyEngine*& e) { return propagateAcc(e, 0, 1.0f), ""; }, ""},
        {"setAccConverter of 0",
         [](MorvaPolyEngine*& e) { return setAccConverter(e, 0, 0, 0, -1, 0, 1), ""; }, ""},
        {"keyOn", [](MorvaPolyEngine*& e) { return show(static_cast<int>(keyOn(e, 60, 100))); }, show(0)},
        {"keyOff", [](MorvaPolyEngine*& e) { return show(keyOff(e, 60)); }, show(0)},
        {"newVoice", [](MorvaPolyEngine*& e) { return show(static_cast<int>(newVoice(e))); }, show(0)},
        {"deleteVoice", [](MorvaPolyEngine*& e) { return show(deleteVoice(e, 5)); }, show(0)},
        {"allNotesOff", [](MorvaPolyEngine*& e) { return allNotesOff(e), ""; }, ""},
        {"propagateMidi", [](MorvaPolyEngine*& e) { return propagateMidi(e, 3, 0.0, 0x90, 0, 60, 100), ""; },
         ""},
        {"setVoiceParamValue",
         [](MorvaPolyEngine*& e) { return setVoiceParamValue(e, "/synth/freq", 5, 1.0f), ""; }, ""},
        {"getVoiceParamValue",
         [](MorvaPolyEngine*& e) { return show(getVoiceParamValue(e, "/synth/freq", 5)); }, show(0.0f)},
        {"destroy", [](MorvaPolyEngine*& e) { return destroy(e), ""; }, ""},
    };
    return calls;
}

class HostileFlatCalls : public testing::TestWithParam<FlatCall> {};

TEST_P(HostileFlatCalls, GiveTheNeutralResultAndChangeNothingOnAnEngine) {
    // Held by a plain pointer because that is the handle the flat functions take. It is released
    // through destroy() as the last step, after every check that reads from it.
    MorvaPolyEngine* engine = new MorvaPolyEngine(new SensorFixtureDsp(), nullptr, nullptr);
    ASSERT_EQ(getParamsCount(engine), kParams);
    for (int p = 0; p < kParams; ++p) {
        setParamIdValue(engine, p, kKnown[p]);
    }
    EXPECT_EQ(GetParam().call(engine), GetParam().neutral);
    expectUntouched([&](int p, float v) { setParamIdValue(engine, p, v); },
                    [&](int p) { return getParamIdValue(engine, p); },
                    [&](float v) { propagateAcc(engine, 0, v); },
                    [&](float v) { propagateGyr(engine, 1, v); });
    destroy(engine);
}

TEST_P(HostileFlatCalls, GiveTheNeutralResultWithANullHandle) {
    // A named variable is needed: the rows take a reference to the pointer, and a literal nullptr
    // cannot bind to it.
    MorvaPolyEngine* none = nullptr;
    EXPECT_EQ(GetParam().call(none), GetParam().neutral);
}

INSTANTIATE_TEST_SUITE_P(Table, HostileFlatCalls, testing::ValuesIn(flatCalls()));

class NullHandleFlatCalls : public testing::TestWithParam<FlatCall> {};

TEST_P(NullHandleFlatCalls, GiveTheNeutralResult) {
    MorvaPolyEngine* none = nullptr;
    EXPECT_EQ(GetParam().call(none), GetParam().neutral);
}

INSTANTIATE_TEST_SUITE_P(Table, NullHandleFlatCalls, testing::ValuesIn(nullHandleOnlyCalls()));

// Voice handles that name none of an engine's voices: a value no voice has, one next to a real
// voice's, the largest, and the address of something that is not a voice.
struct MadeUpHandle {
    // Becomes the suffix of the test's name, so it must be unique in the table and consist of
    // letters, digits and underscores.
    const char* name;
    // A function rather than a value, because a row such as "next_to_a_real_one" can be worked out
    // only once the test has taken a voice.
    std::function<unsigned long(unsigned long real)> handle;
    friend void PrintTo(const MadeUpHandle& h, std::ostream* os) { *os << h.name; }
};

// The target of the "address_of_a_float" row. It starts at 1, so a write of 99 through that handle
// would be seen when the tests compare it afterwards.
float gStranger = 1.0f;

const MadeUpHandle kMadeUpHandles[] = {
    {"none", [](unsigned long) { return 0ul; }},
    {"five", [](unsigned long) { return 5ul; }},
    {"next_to_a_real_one", [](unsigned long real) { return real + 1; }},
    {"largest", [](unsigned long) { return ~0ul; }},
    {"address_of_a_float",
     [](unsigned long) { return static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(&gStranger)); }},
};

class SynthFacade : public DspMorva {
public:
    SynthFacade() : DspMorva(new SineSynth(4), nullptr) {}
};

class MadeUpVoiceHandles : public testing::TestWithParam<MadeUpHandle> {};

// Takes one real voice and sets it to 330, then tries to write, read and delete through the
// made-up handle. The real voice is the control sample: it must come out with its value intact and
// still be there to delete.
TEST_P(MadeUpVoiceHandles, ReadNeutralAndTouchNoVoiceThroughTheFacade) {
    SynthFacade facade;
    const unsigned long real = facade.newVoice();
    ASSERT_NE(real, 0u);
    facade.setVoiceParamValue("/synth/freq", real, 330.0f);
    const unsigned long handle = GetParam().handle(real);
    facade.setVoiceParamValue("/synth/freq", handle, 99.0f);
    // Repeats the write by index, since the facade accepts a parameter by address or by index and
    // both forms must refuse the handle.
    facade.setVoiceParamValue(0, handle, 99.0f);
    // 0 shows that the handle reached nothing: 99 would mean the write was kept somewhere, 330
    // that the real voice answered in its place.
    EXPECT_EQ(facade.getVoiceParamValue("/synth/freq", handle), 0.0f);
    EXPECT_EQ(facade.getVoiceParamValue(0, handle), 0.0f);
    EXPECT_STREQ(facade.getVoiceParamAddress(0, handle), "");
    // Keeps whatever deleteVoice prints about the handle out of the test's own output; the text is
    // not checked.
    testing::internal::CaptureStdout();
    EXPECT_EQ(facade.deleteVoice(handle), 0);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(gStranger, 1.0f);
    // Read after the refused deletion, so it covers both the stray writes and the stray delete.
    EXPECT_EQ(facade.getVoiceParamValue("/synth/freq", real), 330.0f);
    // The 1 here gives meaning to the 0 above: deletion does succeed for a handle that names a
    // voice, and this voice had not been released before.
    EXPECT_EQ(facade.deleteVoice(real), 1);
}

// The same sequence through the C-style functions, where the parameter is given by address only.
TEST_P(MadeUpVoiceHandles, ReadNeutralAndTouchNoVoiceThroughTheFlatFunctions) {
    MorvaPolyEngine* engine = new MorvaPolyEngine(new SineSynth(4), nullptr, nullptr);
    const unsigned long real = newVoice(engine);
    ASSERT_NE(real, 0u);
    setVoiceParamValue(engine, "/synth/freq", real, 330.0f);
    const unsigned long handle = GetParam().handle(real);
    setVoiceParamValue(engine, "/synth/freq", handle, 99.0f);
    EXPECT_EQ(getVoiceParamValue(engine, "/synth/freq", handle), 0.0f);
    testing::internal::CaptureStdout();
    EXPECT_EQ(deleteVoice(engine, handle), 0);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(gStranger, 1.0f);
    EXPECT_EQ(getVoiceParamValue(engine, "/synth/freq", real), 330.0f);
    // The reverse case: the handle is real and the address is null, which must also read as 0.
    EXPECT_EQ(getVoiceParamValue(engine, nullptr, real), 0.0f);
    EXPECT_EQ(deleteVoice(engine, real), 1);
    destroy(engine);
}

INSTANTIATE_TEST_SUITE_P(Table, MadeUpVoiceHandles, testing::ValuesIn(kMadeUpHandles),
                         [](const testing::TestParamInfo<MadeUpHandle>& p) {
                             // Names each test after its handle, for instance one ending in
                             // "/largest", so a failure can be picked out and run by name.
                             return std::string(p.param.name);
                         });

} // namespace
