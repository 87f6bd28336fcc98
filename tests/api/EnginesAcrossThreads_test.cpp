#include "api/MorvaPolyEngine.h"
#include "midi/midi_handler.h"

#include "midi/BindingsDsp.h"
#include "poly/SineSynth.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

namespace {

using K = ControlKind;

// A note's frequency as a voice is given it (the runtime's own conversion is not exported).
float frequencyOf(int pitch) {
    return static_cast<float>(440.0 * std::pow(2.0, (pitch - 69.0) / 12.0));
}

int indexEndingWith(const MorvaPolyEngine& engine, const std::string& tail) {
    for (int i = 0; i < engine.getParamsCount(); ++i) {
        const std::string address = engine.getParamAddress(i);
        if (address.size() >= tail.size() &&
            address.compare(address.size() - tail.size(), tail.size(), tail) == 0) {
            return i;
        }
    }
    return -1;
}

// Every engine's update pass visits the registry that all engines share: one thread builds and
// drops engines (MIDI bindings, group panels) while another keeps setting controls on its own
// engine. The sanitizers see any pass that meets an item half made or a zone already freed.
TEST(EnginesSideBySide, OneIsBuiltAndDroppedWhileAnotherSetsItsControls) {
    std::atomic<bool> done{false};
    std::thread cycling([&] {
        for (int i = 0; i < 150; ++i) {
            MorvaPolyEngine synth(new SineSynth(4), nullptr);
            MorvaPolyEngine bound(new BindingsDsp({{K::HSlider, "cut", 0.0f, 127.0f, {{"midi", "ctrl 7"}}}}),
                                  nullptr);
            bound.propagateMidi(3, 0.0, 0xB0, 0, 7, i % 128);
            synth.setParamValue(indexEndingWith(synth, "/volume"), 0.5f);
        }
        done.store(true);
    });

    MorvaPolyEngine mine(new SineSynth(4), nullptr);
    const int volume = indexEndingWith(mine, "/volume");
    ASSERT_GE(volume, 0);
    const unsigned long voice = mine.keyOn(60, 100);
    long passes = 0;
    while (!done.load()) {
        const float value = static_cast<float>(passes % 100) / 100.0f;
        mine.setParamValue(volume, value);
        mine.propagateMidi(3, 0.0, 0xB0, 0, 7, 1);
        ASSERT_EQ(mine.getVoiceParamValue("/synth/volume", voice), value)
            << "the panel mirrors into the voice";
        ++passes;
    }
    cycling.join();
    EXPECT_GT(passes, 0);
}

// Notes arrive at one polyphonic engine from an outside hub on a MIDI thread and from the API on
// another thread at once: no two notes may take the same voice, so none is lost and every handle
// plays its own pitch.
TEST(NotesFromTwoThreads, AnOutsideHubAndTheApiNeverTakeTheSameVoice) {
    constexpr int kNotes = 32;
    midi_handler hub("outside");
    MorvaPolyEngine engine(new SineSynth(2 * kNotes), nullptr, &hub);
    for (int round = 0; round < 40; ++round) {
        std::vector<unsigned long> handles(kNotes);
        testing::internal::CaptureStdout(); // voices released in the round before are stolen
        std::thread midiThread([&] {
            for (int p = 0; p < kNotes; ++p) {
                hub.handleData2(0.0, 0x90, 0, p, 100);
            }
        });
        for (int p = 0; p < kNotes; ++p) {
            handles[p] = engine.keyOn(64 + p, 100);
        }
        midiThread.join();
        testing::internal::GetCapturedStdout();

        for (int p = 0; p < kNotes; ++p) {
            ASSERT_NE(handles[p], 0u);
            EXPECT_EQ(engine.getVoiceParamValue("/synth/freq", handles[p]), frequencyOf(64 + p))
                << "round " << round << ": the handle of pitch " << 64 + p << " plays another note";
        }
        testing::internal::CaptureStdout();
        for (int p = 0; p < kNotes; ++p) {
            engine.keyOff(p, 0);
            engine.keyOff(64 + p, 0);
        }
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "round " << round << ": a note was lost";
    }
}

} // namespace
