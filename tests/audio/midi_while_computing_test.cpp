// MIDI delivered on the control thread through MidiUI bindings while JACK computes the processors
// those bindings drive: immediate values reach the zone the audio thread reads, dated values reach
// the audio thread through the zone's ring, whole and in order.
#include "audio/jackaudio.h"
#include "controls/ZoneAccess.h"
#include "midi/MidiUI.h"
#include "midi/midi_handler.h"
#include "processing/dsp.h"
#include "sync/DatedControl.h"
#include "sync/GUI.h"
#include "sync/ringbuffer.h"

#include "JackTestClient.h"
#include "JackTestServer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

namespace {

using namespace std::chrono_literals;

constexpr int kMessages = 20000;

// One controller-bound slider over 0..127, so that a controller value arrives unchanged; compute
// reads it once per block. With `dated`, the binding queues dated values in the zone's ring, and
// compute takes them as the ring's one consumer.
class MidiDrivenDsp : public dsp {
public:
    MidiDrivenDsp(int controller, bool dated)
        : fController("ctrl " + std::to_string(controller)), fDated(dated) {}

    int getNumInputs() override { return 1; }
    int getNumOutputs() override { return 1; }
    void buildUserInterface(UI* ui) override {
        ui->openVerticalBox("midi");
        ui->declare(&fValue, "midi", fController.c_str());
        if (fDated) {
            ui->declare(&fValue, "midi", "timestamp");
        }
        ui->addVerticalSlider("value", &fValue, 0, 0, 127, 1);
        ui->closeBox();
    }
    int getSampleRate() override { return fRate; }
    void init(int rate) override { fRate = rate; }
    void instanceInit(int rate) override { fRate = rate; }
    void instanceConstants(int) override {}
    void instanceResetUserInterface() override {}
    void instanceClear() override {}
    dsp* clone() override { return nullptr; }
    void metadata(Meta*) override {}
    using dsp::compute;
    void compute(int count, float** /*inputs*/, float** outputs) override {
        // Audio thread: no allocation, no lock, no system call.
        if (fRing) {
            takeDatedValues();
        }
        const float value = loadZone(&fValue);
        if (value != std::floor(value) || value < 0.0f || value > 127.0f) {
            fStrayValue.store(true, std::memory_order_relaxed);
        }
        fLastSeen.store(value, std::memory_order_relaxed);
        std::fill(outputs[0], outputs[0] + count, 0.0f);
    }

    float* zone() { return &fValue; }
    // Set before the client is opened, so that the process thread only ever reads it.
    void consume(ringbuffer_t* ring) { fRing = ring; }

    // Relaxed: each is a value of its own, published through nothing else.
    std::atomic<float> fLastSeen{-1.0f};
    std::atomic<bool> fStrayValue{false};
    std::atomic<long> fTaken{0};
    std::atomic<bool> fOutOfOrder{false};

private:
    // Applies each record as a consumer would, checking that the dates come in the order written.
    void takeDatedValues() {
        DatedControl record(0.0, 0.0f);
        long taken = fTaken.load(std::memory_order_relaxed);
        while (ringbuffer_read_space(fRing) >= sizeof record) {
            ringbuffer_read(fRing, reinterpret_cast<char*>(&record), sizeof record);
            if (record.fDate != static_cast<double>(taken) ||
                record.fValue != static_cast<float>(taken % 128)) {
                fOutOfOrder.store(true, std::memory_order_relaxed);
            }
            storeZone(&fValue, record.fValue);
            ++taken;
        }
        fTaken.store(taken, std::memory_order_relaxed);
    }

    std::string fController;
    bool fDated;
    int fRate = 0;
    float fValue = 0.0f;
    ringbuffer_t* fRing = nullptr;
};

template <class Done>
bool waitFor(Done done) {
    for (int i = 0; i < 1000 && !done(); ++i) {
        std::this_thread::sleep_for(10ms);
    }
    return done();
}

class MidiWhileComputing : public JackTest {};

TEST_F(MidiWhileComputing, ImmediateAndDatedControllerValuesReachTheAudioThreadWholeAndInOrder) {
    midi_handler hub("dg_midi_hub");
    MidiDrivenDsp now(7, false), dated(8, true);
    MidiUI nowMapping(&hub), datedMapping(&hub);
    now.buildUserInterface(&nowMapping);
    dated.buildUserInterface(&datedMapping);
    ringbuffer_t* ring = GUI::gTimedZoneMap.at(dated.zone());
    dated.consume(ring);

    jackaudio nowDriver(false), datedDriver(false);
    ASSERT_TRUE(nowDriver.init(jacktest::uniqueClientName("dg_midi_now").c_str(), &now));
    ASSERT_TRUE(datedDriver.init(jacktest::uniqueClientName("dg_midi_dated").c_str(), &dated));
    ASSERT_TRUE(nowDriver.start());
    ASSERT_TRUE(datedDriver.start());

    for (int k = 0; k < kMessages; ++k) {
        hub.handleData2(0.0, 0xB0, 0, 7, k % 128);
        // The dated binding drops a change that finds its ring full: wait for the consumer instead.
        while (ringbuffer_write_space(ring) < sizeof(DatedControl)) {
            std::this_thread::sleep_for(100us);
        }
        hub.handleData2(static_cast<double>(k), 0xB0, 0, 8, k % 128);
        if (k % 100 == 0) {
            GUI::updateAllGuis(); // reads every bound zone, the one the audio thread writes too
        }
    }
    hub.handleData2(0.0, 0xB0, 0, 7, 100);

    EXPECT_TRUE(waitFor([&] { return now.fLastSeen.load(std::memory_order_relaxed) == 100.0f; }))
        << "last value seen: " << now.fLastSeen.load(std::memory_order_relaxed);
    EXPECT_FALSE(now.fStrayValue.load(std::memory_order_relaxed)) << "compute read a value never sent";
    EXPECT_TRUE(waitFor([&] { return dated.fTaken.load(std::memory_order_relaxed) == kMessages; }))
        << dated.fTaken.load(std::memory_order_relaxed) << " of " << kMessages << " dated values taken";
    EXPECT_FALSE(dated.fOutOfOrder.load(std::memory_order_relaxed)) << "a dated value arrived out of order";
    EXPECT_FALSE(dated.fStrayValue.load(std::memory_order_relaxed));
    EXPECT_EQ(dated.fLastSeen.load(std::memory_order_relaxed), static_cast<float>((kMessages - 1) % 128));
    nowDriver.stop();
    datedDriver.stop();
}

} // namespace
