/*
 * Drives the engine and the facade through notes, voice handles and MIDI messages, with a null
 * processor, which gives the level meter, and with synthesisers that ask for voices. keyOn or
 * newVoice yields a handle, the voice accessors take it back, and the result is read from return
 * values, parameter values and the text the processor prints. The tests built on JackTest add a
 * jackaudio driver and run real blocks; the others pass no driver and need no server. Captured
 * stdout is part of the evidence, and googletest allows one capture at a time, so helpers that
 * capture cannot run inside another capture.
 */
#include "api/DspMorva.h"
#include "api/MorvaPolyEngine.h"
#include "audio/jackaudio.h"
#include "sync/GUI.h"
#include "sync/uiCallbackItem.h"

#include "JackTestClient.h"
#include "JackTestServer.h"
#include "midi/BindingsDsp.h"
#include "poly/SineSynth.h"
#include "support/RecordingUI.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <climits>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <random>
#include <string>
#include <thread>

namespace {

using K = ControlKind;

// A hub whose name the tests can read.
class NamedHub : public midi_handler {
public:
    // The starting name differs from the names the tests expect, so reading "peakwatch" or "sine"
    // back shows that the engine renamed the hub it was given.
    NamedHub() : midi_handler("external") {}
    const std::string& name() const { return fName; }
};

// Counts the registry passes that find its zone changed.
struct PassWatch {
    // The item is handed the addresses of the GUI, of the zone and of this object, so a PassWatch
    // has to stay where it was built; copying or moving it would leave the callback counting in
    // the old one.
    PassWatch() { new uiCallbackItem(&gui, &zone, count, this); }
    static void count(float, void* data) { ++static_cast<PassWatch*>(data)->passes; }
    GUI gui;
    float zone = 0.0f;
    int passes = 0;
};

// Asks by releasing: a keyOff that finds no voice prints a line, so empty output means the pitch
// was sounding. The question ends the note, hence a second call for the same single note answers
// false. It only makes sense on a polyphonic engine, since the level meter prints nothing for any
// note and would always seem to be playing.
bool pitchIsPlaying(MorvaPolyEngine& engine, int pitch) {
    testing::internal::CaptureStdout();
    engine.keyOff(pitch, 0);
    return testing::internal::GetCapturedStdout().empty();
}

TEST(EngineNotes, TheLevelMeterAnswersEveryNoteAndVoiceOperationWithZero) {
    NamedHub hub;
    MorvaPolyEngine engine(nullptr, nullptr, &hub);
    EXPECT_EQ(hub.name(), "peakwatch");
    // Read before the notes and compared after them, to show that no note or controller message
    // reached the meter's own parameters.
    const float level = engine.getParamValue(3);
    testing::internal::CaptureStdout();
    EXPECT_EQ(engine.keyOn(60, 100), 0u);
    EXPECT_EQ(engine.keyOff(60, 127), 0);
    EXPECT_EQ(engine.newVoice(), 0u);
    EXPECT_EQ(engine.deleteVoice(5), 0);
    engine.allNotesOff();
    engine.propagateMidi(3, 0.0, 0x90, 0, 60, 100);
    engine.propagateMidi(3, 0.0, 0xB0, 0, 123, 0);
    engine.setVoiceParamValue("/synth/freq", 5, 1.0f);
    EXPECT_EQ(engine.getVoiceParamValue("/Meter/0", 5), 0.0f);
    EXPECT_STREQ(engine.getVoiceParamAddress(0, 5), "");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "without polyphony nothing is reported";
    EXPECT_EQ(engine.getParamValue(3), level);
    EXPECT_EQ(engine.getParamsCount(), 64);
}

// The engine and the facade refuse what the polyphonic processor refuses, with their "no voice".
TEST(EngineNotes, PitchesAndVelocitiesOutside0To127GiveNoVoice) {
    // Two voices, one of them held: the refused calls below must neither disturb the held note nor
    // hand out the free voice.
    MorvaPolyEngine engine(new SineSynth(2), nullptr);
    const unsigned long held = engine.keyOn(60, 100);
    ASSERT_NE(held, 0u);
    for (const int bad : {-2, -1, 128, INT_MAX, INT_MIN}) {
        EXPECT_EQ(engine.keyOn(bad, 100), 0u) << bad;
        EXPECT_EQ(engine.keyOn(60, bad), 0u) << bad;
        EXPECT_EQ(engine.keyOff(bad, 127), 0) << bad;
        EXPECT_EQ(engine.keyOff(60, bad), 0) << bad;
    }
    // This check also releases pitch 60, so the two boundary pitches that follow start with no
    // note held.
    EXPECT_TRUE(pitchIsPlaying(engine, 60)) << "the held note was left alone";
    for (const int good : {0, 127}) {
        EXPECT_NE(engine.keyOn(good, 100), 0u) << good;
        EXPECT_EQ(engine.keyOff(good, 127), 1) << good;
    }
}

// A synthesiser whose every voice takes 3 ms a block: 8 of them overrun every period of the server.
class SlowSynth : public SineSynth {
public:
    // The count is kept so that clone can build a copy that asks for the same number of voices.
    explicit SlowSynth(int nvoices) : SineSynth(nvoices), fCount(nvoices) {}
    // Each voice is a copy of the processor, so the copy must be a SlowSynth too; with the
    // inherited clone the voices would compute at normal speed and no block would overrun.
    dsp* clone() override { return new SlowSynth(fCount); }
    using dsp::compute;
    void compute(int count, float** inputs, float** outputs) override {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(3);
        // Spins instead of sleeping, so the audio thread is truly busy for the 3 ms. With all 8
        // voices computed, one block takes at least 24 ms.
        while (std::chrono::steady_clock::now() < until) {
        }
        SineSynth::compute(count, inputs, outputs);
    }

private:
    int fCount;
};

// Ends the program with a message when a call it watches has not returned within its limit: a call
// that never returns cannot be failed any other way.
class Watchdog {
public:
    Watchdog() : fThread([this] { watch(); }) {}
    // The flag is set under the mutex so that the watching thread sees it on its next check, and
    // the notify spares the rest of a 50 ms wait. The join must come before the members that the
    // thread uses are destroyed.
    ~Watchdog() {
        {
            const std::lock_guard<std::mutex> lock(fMutex);
            fDone = true;
        }
        fWake.notify_one();
        fThread.join();
    }
    // Arms the deadline, runs the call, then disarms. The call itself runs without the mutex,
    // otherwise the watching thread could not wake to check the time. There is one deadline and
    // one name, so calls must not overlap, and the call must return a value because the result is
    // stored. The text is kept as a pointer and has to outlive the call.
    template <class Call>
    auto operator()(const char* what, Call&& call) {
        {
            const std::lock_guard<std::mutex> lock(fMutex);
            fWhat = what;
            fDeadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        }
        auto result = call();
        const std::lock_guard<std::mutex> lock(fMutex);
        fWhat = nullptr;
        return result;
    }

private:
    void watch() {
        std::unique_lock<std::mutex> lock(fMutex);
        while (!fDone) {
            // Waiting gives the mutex up, which lets a call be armed or disarmed meanwhile. The 50
            // ms limit bounds how late an overdue call is noticed, at roughly 5.05 s, and an early
            // wake-up is harmless because both conditions are tested again.
            fWake.wait_for(lock, std::chrono::milliseconds(50));
            if (fWhat && std::chrono::steady_clock::now() > fDeadline) {
                std::fprintf(stderr, "%s did not return within 5 s\n", fWhat);
                // Leaves without running destructors or exit handlers, which could themselves
                // block on the call that is stuck.
                std::_Exit(1);
            }
        }
    }
    std::mutex fMutex;
    std::condition_variable fWake;
    const char* fWhat = nullptr;
    std::chrono::steady_clock::time_point fDeadline;
    bool fDone = false;
    // Declared last, so that the mutex, the condition, the deadline and the flag are all
    // initialised before the thread starts to use them.
    std::thread fThread;
};

class OverrunningEngine : public JackTest {};

// Stopped while its block overruns, the engine must not leave a voice marked as being computed:
// every note after a restart takes a voice and returns.
TEST_F(OverrunningEngine, StoppedMidBlockAndRestartedEveryNoteTakesAVoice) {
    MorvaPolyEngine engine(new SlowSynth(8), new jackaudio(false));
    Watchdog watchdog;
    // A fixed seed gives the same sequence of pauses on every run.
    std::mt19937 random(21);
    testing::internal::CaptureStdout(); // the steal lines
    ASSERT_TRUE(engine.start());
    for (int cycle = 0; cycle < 12; ++cycle) {
        // Eight notes for eight voices, so the block being interrupted has every voice to compute.
        for (int n = 0; n < 8; ++n) {
            EXPECT_NE(watchdog("keyOn before the stop", [&] { return engine.keyOn(40 + n, 100); }), 0u);
        }
        // A pause of 0 to 39 ms against a block of 24 ms or more puts the stop at a different
        // point of the block from cycle to cycle.
        std::this_thread::sleep_for(std::chrono::milliseconds(random() % 40));
        watchdog("stop", [&] {
            engine.stop();
            return 0;
        });
        ASSERT_TRUE(engine.start());
        // Twice as many notes as voices, so each voice has to be taken again at least once; a
        // voice still marked as being computed would show up here as a keyOn that does not return.
        for (int n = 0; n < 16; ++n) {
            EXPECT_NE(watchdog("keyOn after the restart", [&] { return engine.keyOn(60 + n, 100); }), 0u)
                << "cycle " << cycle << " note " << n;
        }
    }
    engine.stop();
    testing::internal::GetCapturedStdout();
}

// The facade around a processor of the test's own, without a driver.
class TestFacade : public DspMorva {
public:
    explicit TestFacade(dsp* processor) : DspMorva(processor, nullptr) {}
};

// The null processor stands for the level meter, where every answer is zero; the second facade
// shows the same calls reaching real voices. Velocity 127 reads back as gain 1, and the handle can
// still be read after keyOff, when its gate is 0.
TEST(FacadeNotes, ForwardToTheEngineWithVelocity127ForANoteOff) {
    TestFacade meter(nullptr);
    EXPECT_EQ(meter.keyOn(60, 100), 0u);
    EXPECT_EQ(meter.keyOff(60), 0);
    EXPECT_EQ(meter.newVoice(), 0u);

    TestFacade synth(new SineSynth(4));
    const unsigned long voice = synth.keyOn(69, 127);
    ASSERT_NE(voice, 0u);
    EXPECT_EQ(synth.keyOn(-1, 100), 0u);
    EXPECT_EQ(synth.keyOff(128), 0);
    EXPECT_EQ(synth.getVoiceParamValue("/synth/gain", voice), 1.0f);
    EXPECT_STREQ(synth.getVoiceParamAddress(1, voice), "/synth/gain");
    synth.setVoiceParamValue(3, voice, 0.75f);
    EXPECT_EQ(synth.getVoiceParamValue(3, voice), 0.75f);
    EXPECT_EQ(synth.keyOff(69), 1);
    EXPECT_EQ(synth.getVoiceParamValue("/synth/gate", voice), 0.0f);
    EXPECT_EQ(synth.deleteVoice(synth.newVoice()), 1);
    synth.allNotesOff();
    synth.propagateMidi(3, 0.0, 0x90, 0, 64, 100);
}

TEST(EnginePolyphony, WrapsAProcessorThatAsksForVoicesAndDescribesTheGroup) {
    NamedHub hub;
    MorvaPolyEngine engine(new SineSynth(4), nullptr, &hub);
    EXPECT_EQ(hub.name(), "sine");
    const auto ui = nlohmann::json::parse(engine.getJSONUI());
    EXPECT_EQ(ui["outputs"], "1");
    EXPECT_EQ(ui["ui"][0]["label"], "Polyphonic");
    const auto meta = nlohmann::json::parse(engine.getJSONMeta());
    EXPECT_EQ(meta["name"], "sine");
    // Group mode: the panic button and the panel, no per-voice controls.
    EXPECT_EQ(engine.getParamsCount(), 5);
    EXPECT_STREQ(engine.getParamAddress(0), "/Polyphonic/Voices/Panic");

    // Set before the note starts, so the voice must pick the value up from the panel.
    engine.setParamValue("/Polyphonic/Voices/synth/volume", 0.5f);
    const unsigned long voice = engine.keyOn(60, 127);
    EXPECT_EQ(engine.getVoiceParamValue("/synth/volume", voice), 0.5f) << "the panel drives every voice";

    // Group mode hides the voices from the description; with it off each has its own box, and
    // "Voice4" is the last of the four.
    engine.setGroup(false);
    RecordingUI described;
    engine.buildUserInterface(&described);
    bool perVoice = false;
    for (const RecordedCall& call : described.calls) {
        perVoice = perVoice || call.label == "Voice4";
    }
    EXPECT_TRUE(perVoice);
}

// Neither condition is enough alone: a keyword or the freq, gate and gain controls without a
// positive "nvoices" stay monophonic, and so does a voice count with only a "trigger" button. A
// keyword counts in a label as well as in a control's metadata. keyOn tells the two outcomes
// apart, since it returns 0 without voices.
TEST(EnginePolyphony, NeedsAVoiceCountAndEitherAKeywordOrNoteControls) {
    struct Case {
        const char* name;
        std::vector<TestControl> controls;
        MetaList global;
        bool polyphonic;
    };
    const std::vector<TestControl> notes{{K::HSlider, "freq"}, {K::Button, "gate"}, {K::HSlider, "gain"}};
    for (const Case& c : {
             Case{"poly_in_a_label_without_voices", {{K::Button, "polyphony"}}, {}, false},
             Case{"note_controls_without_voices", notes, {{"nvoices", "0"}}, false},
             Case{"keyboard_in_a_label_with_voices", {{K::Button, "keyboard"}}, {{"nvoices", "2"}}, true},
             Case{"poly_in_metadata_with_voices",
                  {{K::Button, "x", 0, 1, {{"style", "poly"}}}},
                  {{"nvoices", "2"}},
                  true},
             Case{"note_controls_with_voices", notes, {{"nvoices", "3"}}, true},
             Case{"voices_without_keyword_or_note_controls",
                  {{K::Button, "trigger"}},
                  {{"nvoices", "3"}},
                  false},
         }) {
        MorvaPolyEngine engine(new BindingsDsp(c.controls, c.global), nullptr, nullptr);
        EXPECT_EQ(engine.keyOn(60, 100) != 0, c.polyphonic) << c.name;
    }
}

// A voice is a whole copy of the processor: a count from metadata is capped before it exhausts
// memory, and the cap is said.
TEST(EnginePolyphony, VoiceCountIsCappedWithALine) {
    const std::vector<TestControl> notes{{K::HSlider, "freq"}, {K::Button, "gate"}, {K::HSlider, "gain"}};
    struct Case {
        std::string asked;
        bool capped;
    };
    // The limit itself, one above it and a far larger count: 256 passes silently, 257 and 100000
    // both end at 256 with the line.
    for (const Case& c : {Case{std::to_string(kMostVoices), false},
                          Case{std::to_string(kMostVoices + 1), true}, Case{"100000", true}}) {
        testing::internal::CaptureStderr();
        MorvaPolyEngine engine(new BindingsDsp(notes, {{"nvoices", c.asked}}), nullptr, nullptr);
        const std::string errors = testing::internal::GetCapturedStderr();
        // Only the ungrouped description lists the voices one by one, which is what makes them
        // countable.
        engine.setGroup(false);
        RecordingUI described;
        engine.buildUserInterface(&described);
        // Each voice's box, labelled V1, V2, ... when there are many.
        int voices = 0;
        for (const RecordedCall& call : described.calls) {
            // Accepts a V followed by nothing but digits, so "V256" counts while "Voices" fails at
            // its second character.
            voices += call.label.size() > 1 && call.label[0] == 'V' &&
                              call.label.find_first_not_of("0123456789", 1) == std::string::npos
                          ? 1
                          : 0;
        }
        EXPECT_EQ(voices, kMostVoices) << c.asked;
        EXPECT_EQ(errors,
                  c.capped ? "nvoices " + c.asked + " is more than 256: running with 256 voices\n" : "")
            << c.asked;
    }
}

// A handle is checked against the engine's own voices before it is used. Reads through a handle
// that is not one of them give 0 or an empty string, writes do nothing, and deleteVoice returns 0
// and prints its line.
TEST(EngineVoices, AcceptOnlyHandlesOfTheirOwnVoices) {
    MorvaPolyEngine engine(new SineSynth(4), nullptr, nullptr);
    MorvaPolyEngine other(new SineSynth(4), nullptr, nullptr);
    const unsigned long voice = engine.keyOn(69, 127);
    ASSERT_NE(voice, 0u);
    EXPECT_EQ(engine.getVoiceParamValue("/synth/freq", voice), 440.0f);
    EXPECT_STREQ(engine.getVoiceParamAddress(0, voice), "/synth/freq");
    // The two ends of the index range behave differently: a negative index answers with the first
    // address, one past the last of the four gives an empty string.
    EXPECT_STREQ(engine.getVoiceParamAddress(-2, voice), "/synth/freq");
    EXPECT_STREQ(engine.getVoiceParamAddress(4, voice), "");
    engine.setVoiceParamValue("/synth/freq", voice, 330.0f);
    EXPECT_EQ(engine.getVoiceParamValue(0, voice), 330.0f);
    EXPECT_EQ(engine.getVoiceParamValue(nullptr, voice), 0.0f);

    // Its address is used as a handle below; if the engine wrote through an unknown handle, this
    // value would no longer be 1.
    float stranger = 1.0f;
    const unsigned long foreign = other.keyOn(69, 127);
    // Null, a small number, an address just off a real voice, a live voice of the other engine and
    // a plain float of this test.
    for (const unsigned long handle :
         {0ul, 5ul, voice + 1, foreign,
          static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(&stranger))}) {
        engine.setVoiceParamValue("/synth/freq", handle, 99.0f);
        engine.setVoiceParamValue(0, handle, 99.0f);
        EXPECT_EQ(engine.getVoiceParamValue("/synth/freq", handle), 0.0f) << handle;
        EXPECT_EQ(engine.getVoiceParamValue(0, handle), 0.0f) << handle;
        EXPECT_STREQ(engine.getVoiceParamAddress(0, handle), "") << handle;
        testing::internal::CaptureStdout();
        EXPECT_EQ(engine.deleteVoice(handle), 0) << handle;
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "Voice not found\n");
    }
    EXPECT_EQ(stranger, 1.0f);
    EXPECT_EQ(other.getVoiceParamValue("/synth/freq", foreign), 440.0f);
    EXPECT_EQ(engine.getVoiceParamValue("/synth/freq", voice), 330.0f);
    EXPECT_EQ(engine.deleteVoice(voice), 1);
    EXPECT_EQ(engine.getVoiceParamValue("/synth/gate", voice), 0.0f);
}

TEST(EngineMidi, MessagesGoByByteCountAndEveryCallEndsWithAnUpdatePass) {
    NamedHub hub;
    PassWatch watch;
    // Held by pointer so that the test can destroy the engine while the hub lives on.
    auto engine = std::make_unique<MorvaPolyEngine>(new SineSynth(4), nullptr, &hub);
    // A new item is reflected by its first pass whatever its zone holds; running that pass here
    // leaves the loop to count only its own changes.
    GUI::updateAllGuis();
    for (const int count : {0, 1, 2, 3, 4}) {
        const int before = watch.passes;
        // The watch is called only when its zone has changed, so the step makes the pass visible.
        // Byte counts 0 and 4 fit no message form and still have to end with a pass.
        watch.zone += 1.0f;
        engine->propagateMidi(count, 0.0, count == 1 ? 0xF8 : 0xC0, 0, 1, 0);
        EXPECT_EQ(watch.passes, before + 1) << count;
    }
    engine->propagateMidi(3, 0.0, 0x90, 0, 64, 100);
    engine->propagateMidi(2, 0.0, 0x90, 0, 65, 100);
    EXPECT_TRUE(pitchIsPlaying(*engine, 64));
    EXPECT_FALSE(pitchIsPlaying(*engine, 65)) << "a two-byte note-on is not a note";

    engine->propagateMidi(3, 0.0, 0x90, 0, 67, 100);
    engine->propagateMidi(3, 0.0, 0x90, 0, 67, 0);
    EXPECT_FALSE(pitchIsPlaying(*engine, 67)) << "velocity 0 is a note-off";

    engine->propagateMidi(3, 0.0, 0x90, 0, 60, 100);
    // Controller 123 is the MIDI all-notes-off message.
    engine->propagateMidi(3, 0.0, 0xB0, 0, 123, 0);
    EXPECT_FALSE(pitchIsPlaying(*engine, 60));

    hub.handleData2(0.0, 0x90, 0, 72, 100);
    EXPECT_TRUE(pitchIsPlaying(*engine, 72)) << "the external hub reaches the voices";
    engine.reset();
    hub.handleData2(0.0, 0x90, 0, 72, 100); // the engine's processor is gone: nothing is left to reach
}

class EnginePlaysNotes : public JackTest {};

TEST_F(EnginePlaysNotes, ThroughMidiAtTheNotesFrequencyAndVelocity) {
    MorvaPolyEngine engine(new SineSynth(4), new jackaudio(false), nullptr);
    ASSERT_TRUE(engine.start());
    JackTestClient probe("poly_probe", 1, 0);
    ASSERT_TRUE(probe.opened() && probe.activate());
    ASSERT_TRUE(jacktest::connect("sine:out_0", probe.inputName(0)));
    const double rate = jack_get_sample_rate(probe.handle());

    struct Measure {
        float peak;
        double hertz;
    };
    // Counts crossings over half a second and scales them to one second: at 48000 Hz the window is
    // 24000 frames, 440 Hz gives 220 crossings, and 220 * 48000 / 24000 = 440. The peak is read
    // after the count, so that it covers the same window.
    const auto measure = [&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100)); // past the block in flight
        probe.resetPeaks();
        const long frames = static_cast<long>(rate / 2);
        const long crossings = probe.crossingsOver(0, frames);
        return Measure{probe.inputPeak(0),
                       static_cast<double>(crossings) * rate / static_cast<double>(frames)};
    };

    engine.propagateMidi(3, 0.0, 0x90, 0, 69, 127);
    Measure a = measure();
    EXPECT_NEAR(a.peak, 1.0f, 0.01f);
    EXPECT_NEAR(a.hertz, 440.0, 440.0 * 0.03);

    // The first note is released before the next begins, so that the peak and the crossings belong
    // to one voice.
    engine.propagateMidi(3, 0.0, 0x80, 0, 69, 0);
    // Pitch 81 is 12 semitones above 69, which doubles 440 Hz to 880 Hz, and velocity 64 scales
    // the peak to 64 / 127, about 0.504.
    engine.propagateMidi(3, 0.0, 0x90, 0, 81, 64);
    Measure b = measure();
    EXPECT_NEAR(b.peak, 64.0f / 127.0f, 0.01f);
    EXPECT_NEAR(b.hertz, 880.0, 880.0 * 0.03);

    engine.propagateMidi(3, 0.0, 0xB0, 0, 123, 0);
    // Exact zero is expected: a released voice must end completely, not merely fade to a low
    // level.
    EXPECT_EQ(measure().peak, 0.0f);
    engine.stop();
}

} // namespace
