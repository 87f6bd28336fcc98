// A million MIDI messages through the engine into a polyphonic processor while JACK computes it:
// every note-off finds its voice, so that every voice is silent at the end. The longest block the
// audio thread took and the mean are recorded beside the result.
#include "api/MorvaPolyEngine.h"
#include "audio/jackaudio.h"

#include "poly/SineSynth.h"

#include "JackTestClient.h"
#include "JackTestServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr long kMessages = 1000000;
constexpr int kVoices = 8;
// Notes sounding at once: fewer than the voices, so that a note-on never has to steal a held one.
constexpr int kHeld = 6;

// The JACK driver with a clock around each block: the longest, the total and the count.
class TimedJackAudio : public jackaudio {
public:
    TimedJackAudio() : jackaudio(false) {}
    int process(jack_nframes_t nframes) override {
        // Audio thread: no allocation, no lock; the clock is read without a system call.
        const auto start = Clock::now();
        const int result = jackaudio::process(nframes);
        const long took = std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count();
        fLongest.store(std::max(fLongest.load(std::memory_order_relaxed), took), std::memory_order_relaxed);
        fTotal.fetch_add(took, std::memory_order_relaxed);
        fBlocks.fetch_add(1, std::memory_order_relaxed);
        return result;
    }
    // Relaxed: figures read after the run, each a value of its own.
    std::atomic<long> fLongest{0};
    std::atomic<long> fTotal{0};
    std::atomic<long> fBlocks{0};
};

class MidiLoad : public JackTest {};

TEST_F(MidiLoad, AMillionMessagesLoseNoNoteOffWhileTheAudioThreadComputes) {
    auto* driver = new TimedJackAudio();
    testing::internal::CaptureStdout(); // the processor reports every released voice it takes again
    MorvaPolyEngine engine(new SineSynth(kVoices), driver);
    ASSERT_TRUE(engine.start());
    JackTestClient ear(jacktest::uniqueClientName("dg_midi_load_ear"), 1, 0);
    ASSERT_TRUE(ear.activate());
    ASSERT_TRUE(jacktest::connect("sine:out_0", ear.inputName(0)));

    auto pitch = [](long note) { return 36 + static_cast<int>(note % 48); };
    long sent = 0, note = 0;
    const auto started = Clock::now();
    while (sent < kMessages - kHeld) {
        engine.propagateMidi(3, 0.0, 0x90, 0, pitch(note), 100);
        ++sent;
        if (note >= kHeld - 1) {
            engine.propagateMidi(3, 0.0, 0x80, 0, pitch(note - (kHeld - 1)), 0);
            ++sent;
        }
        ++note;
    }
    for (long held = note - (kHeld - 1); held < note; ++held) {
        engine.propagateMidi(3, 0.0, 0x80, 0, pitch(held), 0);
        ++sent;
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - started).count();

    // The release is 240 frames long: a few blocks later every voice has ended.
    std::this_thread::sleep_for(100ms);
    ear.resetPeaks();
    const long framesBefore = ear.framesSeen();
    while (ear.framesSeen() < framesBefore + 4800) {
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_EQ(ear.inputPeak(0), 0.0f) << "a voice still sounds after every note-off";
    engine.stop();
    const std::string reports = testing::internal::GetCapturedStdout();

    EXPECT_EQ(sent, kMessages);
    EXPECT_EQ(reports.find("not found"), std::string::npos) << "a note-off found no voice playing its pitch";
    const long blocks = driver->fBlocks.load(std::memory_order_relaxed);
    ASSERT_GT(blocks, 0);
    const double meanUs =
        driver->fTotal.load(std::memory_order_relaxed) / 1000.0 / static_cast<double>(blocks);
    const double longestUs = driver->fLongest.load(std::memory_order_relaxed) / 1000.0;
    long taken = 0;
    for (std::size_t at = reports.find("Steal release voice"); at != std::string::npos;
         at = reports.find("Steal release voice", at + 1)) {
        ++taken;
    }
    RecordProperty("messages_per_second",
                   std::to_string(static_cast<long>(static_cast<double>(sent) / seconds)));
    RecordProperty("blocks", std::to_string(blocks));
    RecordProperty("block_mean_us", std::to_string(meanUs));
    RecordProperty("block_longest_us", std::to_string(longestUs));
    RecordProperty("released_voices_taken_again", std::to_string(taken));
    std::printf(
        "%ld messages in %.2f s; %ld blocks, mean %.1f us, longest %.1f us; %ld released voices taken "
        "again\n",
        sent, seconds, blocks, meanUs, longestUs, taken);
}

} // namespace
