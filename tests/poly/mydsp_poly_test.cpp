/*
 * Checks how the polyphonic processor hands out, steals, releases and renders voices. OpenPoly
 * exposes the protected voice list as a vector of states: 0 and up is the pitch a voice plays, -1
 * is idle and -2 is releasing. Tests send notes or controllers, then compare that vector, the gate
 * and gain controls, the rendered samples or the lines written to standard output. A releasing
 * voice turns idle only when a block is computed, so the order of note calls and compute calls
 * decides which states a test sees. Steal and not-found lines are captured because their text is
 * part of the checked behaviour.
 */
#include "poly/mydsp_poly.h"

#include "SineSynth.h"
#include "support/RecordingUI.h"
#include "sync/GUI.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

namespace {

// The polyphonic processor with its voices and stamp counter in reach.
class OpenPoly : public mydsp_poly {
public:
    // Initialises at once, so tests start with a running processor. A clone comes back as a dsp
    // pointer and is not covered by this, which is why the clone test calls init itself. No test
    // deletes the prototype it passes in.
    OpenPoly(dsp* prototype, int nvoices, bool control = true, bool group = true)
        : mydsp_poly(prototype, nvoices, control, group) {
        init(48000);
    }
    dsp_voice& voice(int i) { return *fVoices[i]; }
    int voiceCount() const { return static_cast<int>(fVoices.size()); }
    // Copies the states in voice order, so one comparison covers a whole allocation: {-2, 64, 60,
    // -1} reads as releasing, two sounding, idle.
    std::vector<int> states() const {
        std::vector<int> s;
        for (const auto& v : fVoices) {
            s.push_back(v->fPitch);
        }
        return s;
    }
    // Compares addresses, not contents. A null or foreign pointer gives -1, so a wrong result from
    // keyOn fails an expectation instead of indexing out of range.
    int indexOf(const MapUI* voice) const {
        for (std::size_t i = 0; i < fVoices.size(); ++i) {
            if (fVoices[i].get() == voice) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
    using mydsp_poly::fNextStamp;
};

// Mono or stereo output buffers of one block.
struct Block {
    // The 7.0 fill makes frames that compute leaves unwritten show up in a peak or sample
    // comparison. The pointers refer to the storage of the inner vectors, so a copied Block would
    // still point into the original's buffers.
    explicit Block(int frames, int channels = 1) : samples(channels, std::vector<float>(frames, 7.0f)) {
        for (auto& channel : samples) {
            pointers.push_back(channel.data());
        }
    }
    float peak(int channel = 0) const {
        float p = 0.0f;
        for (float s : samples[channel]) {
            p = std::fmax(p, std::fabs(s));
        }
        return p;
    }
    std::vector<std::vector<float>> samples;
    std::vector<float*> pointers;
};

// Renders a block and discards the samples. It is used to advance the voices in time, since fading
// and the return to idle happen during compute.
void computeBlock(dsp& processor, int frames) {
    Block out(frames, processor.getNumOutputs());
    processor.compute(frames, nullptr, out.pointers.data());
}

// Each note operation of a scenario: a positive pitch is a note-on, a negative one a note-off.
struct StealCase {
    const char* name;
    std::vector<int> before;
    int pitch;        // the note-on that must find a voice
    std::string line; // what it writes to standard output
    int voice;        // the voice it takes
};

class Stealing : public testing::TestWithParam<StealCase> {};

TEST_P(Stealing, TakesAnIdleVoiceOrElseTheOldestReleasingOrElseTheOldestPlaying) {
    const StealCase& c = GetParam();
    OpenPoly poly(new SineSynth(4), 4);
    for (int note : c.before) {
        if (note > 0) {
            poly.keyOn(0, note, 100);
        } else {
            poly.keyOff(0, -note, 0);
        }
    }
    // Capturing starts after the preparatory notes, so the text holds only what this one note-on
    // writes, and an empty string means that nothing was stolen.
    testing::internal::CaptureStdout();
    MapUI* taken = poly.keyOn(0, c.pitch, 127);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.line);
    EXPECT_EQ(poly.indexOf(taken), c.voice);
    EXPECT_EQ(poly.voice(c.voice).fPitch, c.pitch);
    EXPECT_EQ(taken->getParamValue("/synth/gain"), 1.0f);
}

// Notes are stamped 0, 1, 2 and so on as they start, and the lowest stamp is the oldest. With 62
// and 65 both releasing, voice 1 (stamp 1) is chosen over voice 3 (stamp 3), although 65 was
// released first: the start counts, not the release. In the last case 67 takes voice 0 and gives
// it stamp 4, so 69 finds voice 1 the oldest. In the first case voice 0 is releasing, yet idle
// voice 2 is preferred and no line is written.
INSTANTIATE_TEST_SUITE_P(
    Voices, Stealing,
    testing::Values(StealCase{"the_first_idle_voice", {60, 62, -60}, 64, "", 2},
                    StealCase{"all_playing_takes_the_first_started",
                              {60, 62, 64, 65},
                              67,
                              "Steal playing voice : voice_date 0 cur_date = 4 voice = 0\n",
                              0},
                    StealCase{"a_releasing_voice_even_if_started_last",
                              {60, 62, 64, 65, -65},
                              67,
                              "Steal release voice : voice_date 3 cur_date = 4 voice = 3\n",
                              3},
                    StealCase{"the_oldest_of_two_releasing",
                              {60, 62, 64, 65, -65, -62},
                              67,
                              "Steal release voice : voice_date 1 cur_date = 4 voice = 1\n",
                              1},
                    StealCase{"a_steal_restamps_the_voice",
                              {60, 62, 64, 65, 67},
                              69,
                              "Steal playing voice : voice_date 1 cur_date = 5 voice = 1\n",
                              1}),
    [](const testing::TestParamInfo<StealCase>& c) { return std::string(c.param.name); });

// With a single voice the second note-on has to steal it. Pitch 69 is 440 Hz, about 109 frames per
// period at 48000, so after 100 frames the phase is mid-cycle and a voice that kept it would give
// different samples.
TEST(Stealing, ClearsTheStolenVoicesSignalState) {
    OpenPoly poly(new SineSynth(1), 1);
    poly.keyOn(0, 69, 127);
    Block sounding(100);
    poly.compute(100, nullptr, sounding.pointers.data());
    testing::internal::CaptureStdout();
    poly.keyOn(0, 69, 127);
    testing::internal::GetCapturedStdout();
    Block restarted(100);
    poly.compute(100, nullptr, restarted.pointers.data());
    EXPECT_EQ(restarted.samples, sounding.samples) << "phase back at 0";
}

// Voices 0 and 2 both play 60, and one note-off releases only the earlier. Voice 2 keeps its gate
// open, so repeated notes of a pitch need one note-off each.
TEST(NoteOff, ReleasesTheOldestVoiceOfThePitchOrSaysThatNoneHasIt) {
    OpenPoly poly(new SineSynth(4), 4);
    poly.keyOn(0, 60, 100);
    poly.keyOn(0, 64, 100);
    poly.keyOn(0, 60, 100);
    poly.keyOff(0, 60, 0);
    EXPECT_EQ(poly.states(), (std::vector<int>{-2, 64, 60, -1}));
    EXPECT_EQ(poly.voice(0).getParamValue("/synth/gate"), 0.0f);
    EXPECT_EQ(poly.voice(2).getParamValue("/synth/gate"), 1.0f);

    testing::internal::CaptureStdout();
    poly.keyOff(0, 61, 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Playing pitch = 61 not found\n");
    EXPECT_EQ(poly.states(), (std::vector<int>{-2, 64, 60, -1}));
}

// Pitches and velocities are MIDI data bytes: anything outside 0..127 is refused and changes no
// voice, whatever state the voices are in (a negative pitch would otherwise pass for a state).
TEST(NoteRange, PitchesAndVelocitiesOutside0To127AreRefusedAndChangeNothing) {
    struct Case {
        int pitch;
        int velocity;
        bool accepted;
    };
    // Covers both edges of the range and the integer extremes. Velocity 0 is accepted: keyOn
    // starts a voice with it and does not turn it into a note-off.
    const std::vector<Case> cases = {
        {-2, 100, false},  {-1, 100, false},      {0, 100, true},        {127, 100, true},
        {128, 100, false}, {INT_MAX, 100, false}, {INT_MIN, 100, false}, {60, -1, false},
        {60, 128, false},  {60, INT_MAX, false},  {60, INT_MIN, false},  {60, 0, true},
    };
    for (const Case& c : cases) {
        // Playing, releasing, taken without pitch, idle.
        OpenPoly poly(new SineSynth(4), 4);
        poly.keyOn(0, 60, 100);
        poly.keyOn(0, 64, 100);
        poly.keyOff(0, 64, 0);
        poly.newVoice();
        // One voice in each state. Refused pitches -2 and -1 equal the codes of voices 1 and 3, so
        // a note-off that simply searched for the number would hit them.
        const std::vector<int> before = {60, -2, 0, -1};
        ASSERT_EQ(poly.states(), before);
        const int stamp = poly.fNextStamp;

        MapUI* voice = poly.keyOn(0, c.pitch, c.velocity);
        if (c.accepted) {
            ASSERT_NE(voice, nullptr) << c.pitch << " " << c.velocity;
            EXPECT_EQ(poly.states()[3], c.pitch);
            continue;
        }
        EXPECT_EQ(voice, nullptr) << c.pitch << " " << c.velocity;
        EXPECT_EQ(poly.states(), before) << "keyOn " << c.pitch << " " << c.velocity;
        EXPECT_EQ(poly.fNextStamp, stamp) << "no voice was taken";
        EXPECT_EQ(poly.voice(3).getParamValue("/synth/gate"), 0.0f);

        // Keeps anything keyOff writes out of the test log; the text itself is not checked.
        testing::internal::CaptureStdout();
        poly.keyOff(0, c.pitch, c.velocity);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(poly.states(), before) << "keyOff " << c.pitch << " " << c.velocity;
        EXPECT_EQ(poly.voice(0).getParamValue("/synth/gate"), 1.0f);
    }
}

// Controllers 123 and 120 put even the two idle voices into the releasing state, so all four read
// -2. Controller 7 stands for those that must leave the notes alone.
TEST(ControllerMessages, AllNotesOffAndAllSoundOffReleaseEveryVoiceOthersNothing) {
    struct Case {
        int controller;
        std::vector<int> states;
    };
    for (const Case& c :
         {Case{123, {-2, -2, -2, -2}}, Case{120, {-2, -2, -2, -2}}, Case{7, {60, 62, -1, -1}}}) {
        OpenPoly poly(new SineSynth(4), 4);
        poly.keyOn(0, 60, 100);
        poly.keyOn(0, 62, 100);
        // Through the dated form, as the MIDI hub delivers it.
        poly.midi::ctrlChange(0.0, 0, c.controller, 0);
        EXPECT_EQ(poly.states(), c.states) << "controller " << c.controller;
    }
}

// Two outputs: silence on the first, the "level" control's value on the second, whatever the gate.
class LevelVoice : public SineSynth {
public:
    LevelVoice() : SineSynth(2) {}
    int getNumOutputs() override { return 2; }
    void buildUserInterface(UI* ui) override {
        SineSynth::buildUserInterface(ui);
        ui->addHorizontalSlider("level", &fLevel, 0.0f, -1.0f, 1.0f, 0.0f);
    }
    // Each copy has its own fLevel starting at 0, so setting the level of one voice does not
    // change another.
    dsp* clone() override { return new LevelVoice(); }
    using dsp::compute;
    void compute(int count, float**, float** outputs) override {
        for (int i = 0; i < count; ++i) {
            outputs[0][i] = 0.0f;
            outputs[1][i] = loadZone(&fLevel);
        }
    }

private:
    float fLevel = 0.0f;
};

TEST(ReleaseThreshold, IsAStrictComparisonInDoubleOfThePeakOverAllChannels) {
    struct Case {
        float level;
        int state;
    };
    const float nearest = 0.0005f; // 0.0005000000237 as a float
    // The two neighbouring floats fall on either side of 0.0005: 0.0005000000237 keeps the voice
    // releasing, while about 0.0004999999655 lets it go idle. The negative cases show that the
    // magnitude counts. A NaN level leaves the peak at 0, so that voice is freed too. The level is
    // only on the second channel, so a peak taken from the first alone would always be 0.
    for (const Case& c : {Case{nearest, -2}, Case{-nearest, -2}, Case{std::nextafter(nearest, 0.0f), -1},
                          Case{-std::nextafter(nearest, 0.0f), -1}, Case{0.0f, -1}, Case{NAN, -1}}) {
        OpenPoly poly(new LevelVoice(), 2);
        MapUI* voice = poly.keyOn(0, 60, 100);
        voice->setParamValue("/level", c.level);
        poly.keyOff(0, 60, 0);
        Block out(64, 2);
        poly.compute(64, nullptr, out.pointers.data());
        EXPECT_EQ(poly.voice(0).fPitch, c.state) << c.level;
        EXPECT_EQ(poly.voice(0).fPeakLevel, std::isnan(c.level) ? 0.0f : std::fabs(c.level)) << c.level;
    }
}

TEST(Panic, TheRegistryPassOnThePanicButtonMakesEveryVoiceIdleAtOnce) {
    OpenPoly poly(new SineSynth(4), 4);
    RecordingUI ui;
    poly.buildUserInterface(&ui);
    float* panic = nullptr;
    for (const RecordedCall& call : ui.calls) {
        if (call.address == "/Polyphonic/Voices/Panic") {
            panic = call.zone;
        }
    }
    ASSERT_NE(panic, nullptr);
    // Runs while every voice is idle, so whatever the first pass delivers for the button cannot
    // disturb the notes started below.
    GUI::updateAllGuis();
    poly.keyOn(0, 60, 100);
    poly.keyOn(0, 62, 100);
    // Leaves voice 1 releasing, so that the panic meets playing, releasing and idle voices
    // together.
    poly.keyOff(0, 62, 100);

    *panic = 1.0f;
    GUI::updateAllGuis();
    EXPECT_EQ(poly.states(), (std::vector<int>{-1, -1, -1, -1}));
    EXPECT_EQ(poly.voice(0).getParamValue("/synth/gate"), 0.0f);

    // Started while the button is still down. The pass that sees it return to 0 must leave this
    // note playing: only the press clears voices.
    poly.keyOn(0, 64, 100);
    *panic = 0.0f;
    GUI::updateAllGuis();
    EXPECT_EQ(poly.states(), (std::vector<int>{64, -1, -1, -1}));
}

TEST(NewVoice, IsTakenWithoutControlsComputedUntilReleasedAndFoundAsPitchZero) {
    OpenPoly poly(new SineSynth(4), 4);
    MapUI* voice = poly.newVoice();
    ASSERT_EQ(poly.indexOf(voice), 0);
    EXPECT_EQ(poly.voice(0).fPitch, 0);
    EXPECT_EQ(voice->getParamValue("/synth/gate"), 0.0f);
    EXPECT_EQ(voice->getParamValue("/synth/freq"), 440.0f);

    // The caller opens the gate itself, and no velocity has set the gain. 256 frames hold more
    // than two periods of 440 Hz, so some sample lands close enough to the crest for the 1e-3
    // tolerance.
    voice->setParamValue("/synth/gate", 1.0f);
    Block out(256);
    poly.compute(256, nullptr, out.pointers.data());
    EXPECT_NEAR(out.peak(), 0.5f, 1e-3f) << "the caller made it sound";
    EXPECT_EQ(poly.voice(0).fPitch, 0);

    // A voice taken by newVoice carries state 0, the same number as the lowest pitch, so a
    // note-off for pitch 0 finds it.
    poly.keyOff(0, 0, 0);
    EXPECT_EQ(poly.voice(0).fPitch, -2);

    // Deleting the real voice writes nothing; the unknown pointer and the null pointer account for
    // the two lines.
    testing::internal::CaptureStdout();
    poly.deleteVoice(voice);
    MapUI stranger;
    poly.deleteVoice(&stranger);
    poly.deleteVoice(nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Voice not found\nVoice not found\n");
}

TEST(AllNotesOff, SoftReleasesIdleVoicesTooWhichTheNextSilentBlockFrees) {
    OpenPoly poly(new SineSynth(4), 4);
    poly.keyOn(0, 60, 127);
    computeBlock(poly, 64);
    poly.allNotesOff(false);
    EXPECT_EQ(poly.states(), (std::vector<int>{-2, -2, -2, -2}));
    computeBlock(poly, 64);
    EXPECT_EQ(poly.states(), (std::vector<int>{-2, -1, -1, -1})) << "the note still fades";
    // Eight more blocks make 512 frames, enough for the note to fade below the threshold and be
    // freed.
    for (int i = 0; i < 8; ++i) {
        computeBlock(poly, 64);
    }
    EXPECT_EQ(poly.states(), (std::vector<int>{-1, -1, -1, -1}));
    poly.keyOn(0, 60, 127);
    // The hard form needs no block: voices are idle as soon as it returns.
    poly.allNotesOff(true);
    EXPECT_EQ(poly.states(), (std::vector<int>{-1, -1, -1, -1}));
}

TEST(VoiceManagement, OffComputesEveryVoiceAndFreesNone) {
    struct Case {
        bool managed;
        float peak; // of an idle voice whose gate is held by hand
        int releasedState;
    };
    for (const Case& c : {Case{true, 0.0f, -1}, Case{false, 0.5f, -2}}) {
        OpenPoly poly(new SineSynth(2), 2, c.managed);
        // Opens the gate through the control alone, so the voice sounds if computed but its state
        // stays idle. The following keyOn still takes voice 0. With management on, voice 1 is
        // skipped and the output is silent; with it off, its 0.5 is heard.
        poly.voice(1).setParamValue("/synth/gate", 1.0f);
        poly.keyOn(0, 60, 127);
        poly.keyOff(0, 60, 127);
        for (int i = 0; i < 8; ++i) {
            computeBlock(poly, 64);
        }
        EXPECT_EQ(poly.voice(0).fPitch, c.releasedState) << c.managed;
        EXPECT_EQ(poly.voice(1).fPitch, -1) << c.managed;
        Block out(256);
        poly.compute(256, nullptr, out.pointers.data());
        EXPECT_NEAR(out.peak(), c.peak, 1e-3f) << c.managed;
    }
}

TEST(Clone, SharesNothingWithTheOriginal) {
    OpenPoly poly(new SineSynth(4), 4, true, false);
    std::unique_ptr<dsp> copy(poly.clone());
    auto& other = dynamic_cast<mydsp_poly&>(*copy);
    EXPECT_FALSE(other.getGroup());
    other.init(48000);
    RecordingUI originalUi;
    poly.buildUserInterface(&originalUi);
    RecordingUI copyUi;
    other.buildUserInterface(&copyUi);
    ASSERT_EQ(originalUi.calls.size(), copyUi.calls.size());
    for (std::size_t i = 0; i < copyUi.calls.size(); ++i) {
        // Entries without a zone are null in both recordings and would compare equal, so they are
        // left out.
        if (copyUi.calls[i].zone) {
            EXPECT_NE(copyUi.calls[i].zone, originalUi.calls[i].zone) << copyUi.calls[i].address;
        }
    }
    MapUI* voice = other.keyOn(0, 72, 127);
    EXPECT_EQ(poly.findVoice(voice), nullptr);
    EXPECT_EQ(poly.states(), (std::vector<int>{-1, -1, -1, -1}));
    Block out(256);
    poly.compute(256, nullptr, out.pointers.data());
    EXPECT_EQ(out.peak(), 0.0f);
    Block copied(256);
    other.compute(256, nullptr, copied.pointers.data());
    EXPECT_NEAR(copied.peak(), 1.0f, 1e-3f);
}

TEST(LongBlocks, AreComputedInSlicesThatMatchShortBlocks) {
    OpenPoly whole(new SineSynth(4), 4);
    OpenPoly pieces(new SineSynth(4), 4);
    for (OpenPoly* poly : {&whole, &pieces}) {
        poly->keyOn(0, 60, 127);
        poly->keyOn(0, 67, 90);
        poly->keyOn(0, 72, 64);
        poly->keyOff(0, 67, 0); // released to exactly 0 within the first slice
    }
    Block one(10000);
    whole.compute(10000, nullptr, one.pointers.data());
    Block many(10000);
    // Gives 39 blocks of 256 frames and a last one of 16. The samples must match exactly, not
    // within a tolerance, so slicing may not change even the rounding of the mix.
    for (int offset = 0; offset < 10000; offset += 256) {
        float* out = many.pointers[0] + offset;
        pieces.compute(std::min(256, 10000 - offset), nullptr, &out);
    }
    EXPECT_EQ(one.samples, many.samples);
    // Pitch 60 at velocity 127 reaches 1.0 at most by itself, so a higher peak shows that several
    // voices are summed.
    EXPECT_GT(one.peak(), 1.0f);
    EXPECT_EQ(whole.states(), pieces.states());
}

TEST(Stamps, AreRenumberedInOrderBeforeTheCounterOverflows) {
    OpenPoly poly(new SineSynth(4), 4);
    // Four notes from here would pass INT_MAX, so the stamps have to be renumbered on the way. The
    // expected steal line puts voice 0 at 2 and the counter at 6, which leaves 3, 4 and 5 for the
    // later notes in order.
    poly.fNextStamp = INT_MAX - 2;
    for (int pitch : {60, 62, 64, 65}) {
        poly.keyOn(0, pitch, 100);
    }
    EXPECT_LT(poly.fNextStamp, 8);
    testing::internal::CaptureStdout();
    MapUI* stolen = poly.keyOn(0, 67, 100);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Steal playing voice : voice_date 2 cur_date = 6 voice = 0\n");
    EXPECT_EQ(poly.indexOf(stolen), 0) << "the first note is still the oldest";
    // A second steal takes voice 1, showing that the order survives beyond the oldest note.
    poly.keyOn(0, 69, 100);
    EXPECT_EQ(poly.states(), (std::vector<int>{67, 69, 64, 65}));
}

TEST(Construction, NeedsAtLeastOneVoice) {
    // The statement runs in a child process, so its abort does not end the test run, and the text
    // is matched against what the child writes to standard error.
    EXPECT_DEATH(mydsp_poly(new SineSynth(0), 0, true, true), "nvoices > 0");
}

TEST(Construction, AnswersForThePrototypeAndInitialisesEverything) {
    OpenPoly poly(new SineSynth(3), 3);
    EXPECT_EQ(poly.getNumInputs(), 0);
    EXPECT_EQ(poly.getNumOutputs(), 1);
    EXPECT_EQ(poly.getSampleRate(), 48000);
    // Read from the last voice, to show that init reaches the voices and not just the processor
    // around them.
    EXPECT_EQ(poly.voice(2).getSampleRate(), 48000);
    EXPECT_TRUE(poly.checkPolyphony());
    EXPECT_EQ(poly.states(), (std::vector<int>{-1, -1, -1}));
}

} // namespace
