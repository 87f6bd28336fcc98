/*
 * Checks one dsp_voice on its own: how it finds the freq, gate and gain controls of its processor
 * by address, and how keyOn and keyOff write to them. The processor is the sine or one built from
 * a table of controls, and results are read back with getParamValue. fPitch serves as pitch and
 * state in one: values from 0 up are notes, while kIdle and kReleasing mark a voice that plays
 * none.
 */
#include "poly/dsp_voice.h"
#include "poly/midiToFreq.h"

#include "SineSynth.h"
#include "midi/BindingsDsp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using K = ControlKind;

// The rule is 440 * 2^((pitch - 69) / 12): 81 lies an octave up at 880 and 57 an octave down at
// 220. Fractions count, so 69.5 is half a semitone above 440.
TEST(MidiToFreq, IsEqualTemperamentOnA440) {
    struct Case {
        double pitch;
        double hertz;
    };
    for (const Case& c : {Case{69, 440.0}, Case{81, 880.0}, Case{57, 220.0}, Case{0, 8.175798915643707},
                          Case{69.5, 452.8929841231365}}) {
        EXPECT_DOUBLE_EQ(midiToFreq(c.pitch), c.hertz) << c.pitch;
    }
}

struct KeyOnCase {
    const char* name;
    int pitch;
    float velocity; // negative: the integer form with -velocity
    float freq;
    float gain;
};

class VoiceKeyOn : public testing::TestWithParam<KeyOnCase> {};

TEST_P(VoiceKeyOn, SetsFrequencyGateAndGainThenThePitch) {
    const KeyOnCase& c = GetParam();
    dsp_voice voice(new SineSynth(4));
    // The sign of the table value picks the overload: -127 calls the integer form with 127, and
    // 0.25 calls the float form with 0.25.
    if (c.velocity < 0) {
        voice.keyOn(c.pitch, static_cast<int>(-c.velocity));
    } else {
        voice.keyOn(c.pitch, c.velocity);
    }
    EXPECT_EQ(voice.getParamValue("/synth/freq"), c.freq);
    EXPECT_EQ(voice.getParamValue("/synth/gate"), 1.0f);
    EXPECT_EQ(voice.getParamValue("/synth/gain"), c.gain);
    EXPECT_EQ(voice.getParamValue("/synth/volume"), 1.0f) << "a shared control is not a note control";
    EXPECT_EQ(voice.fPitch, c.pitch);
}

// An integer velocity is divided by 127, so 64 gives a gain of about 0.504, while a float velocity
// becomes the gain as it is. The comparison is exact, so expected values must be rounded to float
// just as the voice rounds them.
INSTANTIATE_TEST_SUITE_P(
    Notes, VoiceKeyOn,
    testing::Values(KeyOnCase{"middle_c_full_velocity", 60, -127, 261.6255653005986f, 1.0f},
                    KeyOnCase{"a440_velocity_0", 69, -0, 440.0f, 0.0f},
                    KeyOnCase{"velocity_64_divided_in_float", 57, -64, 220.0f, 64.0f / 127.0f},
                    KeyOnCase{"float_velocity_as_given", 81, 0.25f, 880.0f, 0.25f},
                    KeyOnCase{"pitch_0", 0, -100, static_cast<float>(midiToFreq(0)), 100.0f / 127.0f}),
    [](const testing::TestParamInfo<KeyOnCase>& c) { return std::string(c.param.name); });

// The last segment of the path decides: /gain/gate is a gate although its box is called gain, and
// subgate and frequency match nothing. The lists are sorted by address and not by declaration, so
// /a/gate precedes /b/gate.
TEST(VoicePaths, HoldEveryNoteControlInAddressOrderAndOnlyWholeSegments) {
    BindingsDsp processor({{K::Button, "gate", 0, 1, {}, "b"},
                           {K::Button, "gate", 0, 1, {}, "a"},
                           {K::Button, "subgate"},
                           {K::HSlider, "freq", 20, 20000},
                           {K::HSlider, "frequency", 20, 20000, {}, "a"},
                           {K::HSlider, "gain", 0, 1, {}, "z"},
                           {K::HSlider, "gain"},
                           {K::HSlider, "gate", 0, 1, {}, "gain"}});
    // The voice gets a heap-allocated clone, as it gets new objects elsewhere, while the object on
    // the stack stays with the test.
    dsp_voice voice(processor.clone());
    EXPECT_EQ(voice.fGatePaths, (std::vector<std::string>{"/a/gate", "/b/gate", "/gain/gate"}));
    EXPECT_EQ(voice.fFreqPaths, (std::vector<std::string>{"/freq"}));
    EXPECT_EQ(voice.fGainPaths, (std::vector<std::string>{"/gain", "/z/gain"}));
    EXPECT_EQ(voice.fPitch, dsp_voice::kIdle);
    EXPECT_EQ(voice.fStamp, 0);
    EXPECT_EQ(voice.fPeakLevel, 0.0f);

    voice.keyOn(72, 127);
    for (const char* gate : {"/a/gate", "/b/gate", "/gain/gate"}) {
        EXPECT_EQ(voice.getParamValue(gate), 1.0f) << gate;
    }
    EXPECT_EQ(voice.getParamValue("/subgate"), 0.0f);
    EXPECT_EQ(voice.getParamValue("/a/frequency"), 0.0f);
    voice.keyOff();
    EXPECT_EQ(voice.getParamValue("/b/gate"), 0.0f);
}

// With no paths to write to, keyOn and keyOff still move fPitch, so such a voice can be taken and
// given back like any other.
TEST(VoicePaths, WithoutNoteControlsOnlyThePitchChanges) {
    BindingsDsp processor({{K::HSlider, "cutoff", 0, 1}, {K::Button, "trigger"}});
    dsp_voice voice(processor.clone());
    voice.setParamValue("/cutoff", 0.75f);
    voice.keyOn(64, 90);
    EXPECT_EQ(voice.fPitch, 64);
    EXPECT_EQ(voice.getParamValue("/cutoff"), 0.75f);
    EXPECT_EQ(voice.getParamValue("/trigger"), 0.0f);
    voice.keyOff(true);
    EXPECT_EQ(voice.fPitch, dsp_voice::kIdle);
    EXPECT_EQ(voice.getParamValue("/cutoff"), 0.75f);
}

// Four start states times soft and hard make eight runs. The state before has no influence: a soft
// keyOff turns even an idle voice into a releasing one.
TEST(VoiceKeyOff, ClosesTheGateFromEveryStateSoftReleasingHardIdle) {
    for (const int from : {dsp_voice::kIdle, dsp_voice::kReleasing, 0, 60}) {
        for (const bool hard : {false, true}) {
            dsp_voice voice(new SineSynth(4));
            // Gate and state are set by hand, so that the closing of the gate can be seen from
            // states in which it would normally be closed already.
            voice.setParamValue("/synth/gate", 1.0f);
            voice.fPitch = from;
            voice.keyOff(hard);
            EXPECT_EQ(voice.getParamValue("/synth/gate"), 0.0f);
            EXPECT_EQ(voice.fPitch, hard ? dsp_voice::kIdle : dsp_voice::kReleasing)
                << "from " << from << (hard ? " hard" : " soft");
        }
    }
}

} // namespace
