/*
 * Deletes a facade whose processor is being called by a JACK server. The processor touches its
 * sound in each block and counts the blocks; the test waits for that count to leave zero, so the
 * deletion meets a processor already at work and not one that has yet to begin.
 */
#include "api/DspMorva.h"
#include "audio/jackaudio.h"
#include "sound/Soundfile.h"
#include "support/ControlsOnlyDsp.h"

#include "JackTestServer.h"
#include "SoundFiles.h"

#include <sndfile.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

namespace {

// Plays its one sound resource: every block reads the sound's samples through the zone.
class SoundReader : public ControlsOnlyDsp {
public:
    explicit SoundReader(std::string url) : fUrl(std::move(url)) {}
    int getNumInputs() override { return 0; }
    int getNumOutputs() override { return 1; }
    void buildUserInterface(UI* ui) override {
        ui->openVerticalBox("reader");
        // The loader stores the resource in fSound through this address, so it must have run
        // before compute follows the pointer; the test checks that before it calls start.
        ui->addSoundfile("sound", fUrl.c_str(), &fSound);
        ui->closeBox();
    }
    dsp* clone() override { return new SoundReader(fUrl); }
    void metadata(Meta* m) override { m->declare("name", "soundreader"); }
    using dsp::compute;
    void compute(int count, float** /*inputs*/, float** outputs) override {
        const Soundfile* sound = fSound;
        const int length = sound->fLength[0];
        for (int i = 0; i < count; ++i) {
            // The index wraps within a block and begins at frame 0 again in the next. The length
            // must be above 0, or the remainder is undefined.
            outputs[0][i] = sound->fBuffers[0][i % length];
        }
        // Relaxed order is enough, as the count only shows that blocks ran and publishes no other
        // data.
        fBlocks.fetch_add(1, std::memory_order_relaxed);
    }

    Soundfile* fSound = nullptr;
    std::atomic<long> fBlocks{0};

private:
    std::string fUrl;
};

class RunningFacade : public DspMorva {
public:
    explicit RunningFacade(dsp* processor) : DspMorva(processor, new jackaudio(false)) {}
};

class RunningSoundFacade : public JackTest {};

// Deleted while the server still calls the processor: the audio thread must be stopped before the
// sound resources it reads are freed (AddressSanitizer sees the read of a freed resource otherwise).
TEST_F(RunningSoundFacade, DeletedWithoutStopNeverComputesOnFreedSounds) {
    SoundFolder folder;
    const std::string url =
        "{'" + folder.write("loop.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 1, 48000, 512) + "'}";
    // Where in a block the deletion falls is a matter of timing, so one run proves little.
    for (int run = 0; run < 20; ++run) {
        auto* reader = new SoundReader(url);
        auto facade = std::make_unique<RunningFacade>(reader);
        ASSERT_NE(reader->fSound, nullptr);
        ASSERT_GT(reader->fSound->fLength[0], 0);
        ASSERT_TRUE(facade->start()) << "run " << run;
        // The limit makes a server that never calls the processor a failed test instead of a hang.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (reader->fBlocks.load() == 0 && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_GT(reader->fBlocks.load(), 0) << "the server computed no block in run " << run;
        facade.reset();
    }
}

} // namespace
