#include "poly/midiToFreq.h"
#include "poly/mydsp_poly.h"

#include "SineSynth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <random>
#include <thread>
#include <vector>

namespace {

constexpr int kFrames = 128;

class OpenPoly : public mydsp_poly {
public:
    using mydsp_poly::mydsp_poly;
    std::vector<int> states() const {
        std::vector<int> s;
        for (const auto& v : fVoices) {
            s.push_back(v->fPitch.load());
        }
        return s;
    }
};

// One thread plays notes at random while another computes blocks without pause: no voice is ever
// cleared while it is computed, every note's controls read back as set, and once the last note-off
// has had time to fade, every voice is idle and the output silent.
TEST(PolyphonyAcrossThreads, NotesOnTheControlThreadWhileTheAudioThreadComputes) {
    SynthWatch watch;
    OpenPoly poly(new SineSynth(8, &watch), 8, true, true);
    poly.init(48000);

    std::atomic<bool> stop{false};
    std::atomic<long> blocks{0};
    std::vector<float> last(kFrames);
    std::thread audio([&] {
        std::vector<float> out(kFrames);
        float* outputs[] = {out.data()};
        while (!stop.load()) {
            poly.compute(kFrames, nullptr, outputs);
            blocks.fetch_add(1);
        }
        last = out;
    });

    testing::internal::CaptureStdout(); // the steal lines
    std::mt19937 random(12345);
    std::vector<int> held;
    int tornNotes = 0;
    for (int op = 0; op < 20000; ++op) {
        const unsigned choice = random() % 100;
        if (choice < 55) {
            const int pitch = 40 + static_cast<int>(random() % 40);
            MapUI* voice = poly.keyOn(0, pitch, 1 + static_cast<int>(random() % 127));
            if (voice->getParamValue("/synth/freq") != static_cast<float>(midiToFreq(pitch)) ||
                voice->getParamValue("/synth/gate") != 1.0f) {
                ++tornNotes;
            }
            held.push_back(pitch);
        } else if (choice < 98 && !held.empty()) {
            const std::size_t which = random() % held.size();
            poly.keyOff(0, held[which], 0);
            held.erase(held.begin() + static_cast<long>(which));
        } else {
            poly.allNotesOff(random() % 2 == 0);
            held.clear();
        }
        if (op % 64 == 0) {
            std::this_thread::yield();
        }
    }
    for (const int pitch : held) {
        poly.keyOff(0, pitch, 0);
    }
    testing::internal::GetCapturedStdout();

    // The longest release is two blocks; wait for well more than that.
    const long after = blocks.load();
    while (blocks.load() < after + 16) {
        std::this_thread::yield();
    }
    stop.store(true);
    audio.join();

    EXPECT_EQ(watch.clearsDuringCompute.load(), 0);
    EXPECT_EQ(tornNotes, 0);
    EXPECT_EQ(poly.states(), std::vector<int>(8, dsp_voice::kIdle));
    EXPECT_EQ(*std::max_element(last.begin(), last.end()), 0.0f);
    EXPECT_EQ(*std::min_element(last.begin(), last.end()), 0.0f);
}

} // namespace
