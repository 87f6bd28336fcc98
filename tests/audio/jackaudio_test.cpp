/*
 * Runs the jackaudio driver against a real JACK server and checks what the server, the processor
 * and the console see of it. The JackAudio fixture keeps a second client, the observer, whose
 * queries show ports and connections from outside the driver. Small processors wrapped around
 * mydsp record what the driver does to them: when it initialises them, how often, and with which
 * buffers. Tests that kill a server, resize its buffers or need given port counts start a private
 * one and make it the default before any client opens. The usual order is init, start, then stop,
 * and several tests check what is left when one of these fails.
 */
#include "audio/jackaudio.h"
#include "controls/ZoneAccess.h"
#include "processing/decorator_dsp.h"
#include "processing/mydsp.h"

#include "JackTestClient.h"
#include "JackTestServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// All 128 names in the order the server should list them: in_0 to in_63, then out_0 to out_63. The
// order counts, because the test of the registration compares the whole list.
std::vector<std::string> expectedOwnPorts(const std::string& client) {
    std::vector<std::string> names;
    for (const char* direction : {"in_", "out_"}) {
        for (int i = 0; i < 64; ++i) {
            names.push_back(client + ":" + direction + std::to_string(i));
        }
    }
    return names;
}

// Counts the driver's own ports on the server at the moment the processor is initialised.
class PortCountingDsp : public decorator_dsp {
public:
    // The observer's handle is only borrowed and must stay open until init has run.
    PortCountingDsp(jack_client_t* observer, std::string client)
        : decorator_dsp(new mydsp()), fObserver(observer), fClient(std::move(client)) {}
    void init(int sample_rate) override {
        // Counted before the call is passed on, so the number shows what the driver had registered
        // by then, not what it adds later.
        portsAtInit = static_cast<int>(jacktest::ports(fObserver, (fClient + ":").c_str()).size());
        decorator_dsp::init(sample_rate);
    }
    // Stays -1 if init never runs, which tells that apart from an init that found no ports.
    int portsAtInit = -1;

private:
    jack_client_t* fObserver;
    std::string fClient;
};

// Writes a level of its own to every output, (i + 1) / 16 on output i, and keeps the largest
// magnitude it was given on every input: a driver that hands it the wrong buffers, or mixes up
// their order, shows it on both sides.
class ChannelStampDsp : public decorator_dsp {
public:
    static constexpr int kChannels = 8;
    // Output 0 gets 0.0625 and output 7 gets 0.5. Multiples of 1/16 are exact in a float, so the
    // receiving side can compare with equality, and no two outputs share a level.
    static float stamp(int output) { return static_cast<float>(output + 1) / 16.0f; }

    ChannelStampDsp() : decorator_dsp(new mydsp()) {}
    // Eight channels each way instead of the meter's 64; compute relies on the driver passing at
    // least that many buffers.
    int getNumInputs() override { return kChannels; }
    int getNumOutputs() override { return kChannels; }
    using decorator_dsp::compute;
    // Replaces the meter's compute without calling it, so the wrapped mydsp sees no audio here.
    // The driver calls this while the test's thread reads the peaks, which is why they are atomic.
    void compute(int count, float** inputs, float** outputs) override {
        for (int i = 0; i < kChannels; ++i) {
            // A separate load and store are enough because compute is the only writer; the block's
            // peak is gathered in a local and published once.
            float peak = fInputPeaks[i].load(std::memory_order_relaxed);
            for (int f = 0; f < count; ++f) {
                peak = std::max(peak, std::fabs(inputs[i][f]));
            }
            fInputPeaks[i].store(peak, std::memory_order_relaxed);
        }
        for (int i = 0; i < kChannels; ++i) {
            std::fill(outputs[i], outputs[i] + count, stamp(i));
        }
    }
    float inputPeak(int i) const { return fInputPeaks[i].load(std::memory_order_relaxed); }

private:
    // Relaxed: each peak is a value of its own, published through nothing else.
    std::array<std::atomic<float>, kChannels> fInputPeaks{};
};

// Counts how often the meter is initialised.
class InitCountingDsp : public decorator_dsp {
public:
    InitCountingDsp() : decorator_dsp(new mydsp()) {}
    // Passed on after counting, so that the meter still takes the rate and getSampleRate can be
    // checked.
    void init(int sample_rate) override {
        ++inits;
        decorator_dsp::init(sample_rate);
    }
    int inits = 0;
};

class JackAudio : public JackTest {
protected:
    void SetUp() override {
        JackTest::SetUp();
        // A skip in the base SetUp only returns from that function, so without this check the
        // observer would be opened all the same.
        if (!IsSkipped()) {
            observer = std::make_unique<JackTestClient>("observer", 0, 0);
            ASSERT_TRUE(observer->opened());
        }
    }
    std::vector<std::string> peersOf(const std::string& port) {
        return jacktest::connectionsOf(observer->handle(), port);
    }
    // Another client sees a connection change only once the server has run a cycle with it, which
    // a loaded machine may delay: wait, within reason, for the port to show that many peers.
    bool waitForPeers(const std::string& port, std::size_t count) {
        const auto deadline = std::chrono::steady_clock::now() + 2s;
        // The count must match exactly, so waiting for 0 works for a disconnection too. The ports
        // are looked at before the clock, so a state already reached succeeds at once.
        while (peersOf(port).size() != count) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            std::this_thread::sleep_for(5ms);
        }
        return true;
    }
    std::unique_ptr<JackTestClient> observer;
};

TEST_F(JackAudio, RegistersSixtyFourInputsThenOutputsBeforeInitialisingTheProcessor) {
    PortCountingDsp processor(observer->handle(), "dg_ports");
    jackaudio driver(false);
    // The capture has to start before init, which prints the physical port lines.
    testing::internal::CaptureStdout();
    ASSERT_TRUE(driver.init("dg_ports", &processor));
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(jacktest::ports(observer->handle(), "^dg_ports:"), expectedOwnPorts("dg_ports"));
    EXPECT_EQ(processor.portsAtInit, 128);
    EXPECT_EQ(processor.getSampleRate(), driver.getSampleRate());
    EXPECT_NE(out.find("physical input system:capture_1\n"), std::string::npos) << out;
    EXPECT_NE(out.find("physical output system:playback_1\n"), std::string::npos) << out;
    EXPECT_GT(driver.getBufferSize(), 0);
}

// The physical ports are found all the same: auto-connect needs them.
TEST_F(JackAudio, WithoutPortLinesInitPrintsNothingAndStillFindsThePhysicalPorts) {
    PortCountingDsp processor(observer->handle(), "dg_quiet");
    jackaudio driver(false);
    // Set before init, since that is where the lines would be printed.
    driver.setPortLines(false);
    testing::internal::CaptureStdout();
    ASSERT_TRUE(driver.init("dg_quiet", &processor));
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.find("physical"), std::string::npos) << out;
    EXPECT_GT(driver.getNumInputs(), 0);
    EXPECT_GT(driver.getNumOutputs(), 0);
}

TEST_F(JackAudio, WithoutAutoConnectStartMakesNoConnection) {
    mydsp meter;
    jackaudio driver(false);
    ASSERT_TRUE(driver.init("dg_plain", &meter));
    ASSERT_TRUE(driver.start());
    // Goes through all 128 ports, inputs as well as outputs, so a default connection on either
    // side would show.
    for (const std::string& port : expectedOwnPorts("dg_plain")) {
        EXPECT_TRUE(peersOf(port).empty()) << port;
    }
    driver.stop();
}

TEST_F(JackAudio, AutoConnectJoinsOutputsToPlaybackPortsAndNothingElse) {
    const auto playback = jacktest::ports(observer->handle(), "^system:playback_");
    ASSERT_GE(playback.size(), 1u) << "the test server has no playback ports";
    mydsp meter;
    jackaudio driver(true);
    ASSERT_TRUE(driver.init("dg_auto", &meter));
    ASSERT_TRUE(driver.start());
    // After init the driver reports the number of physical playback ports, not the processor's 64
    // outputs.
    EXPECT_EQ(driver.getNumOutputs(), static_cast<int>(playback.size()));
    // Wait for every expected connection first; the exact comparison below does not wait.
    for (std::size_t i = 0; i < playback.size(); ++i) {
        ASSERT_TRUE(waitForPeers("dg_auto:out_" + std::to_string(i), 1)) << "out_" << i;
    }
    // With two playback ports, out_0 must go to the first, out_1 to the second, and out_2 to
    // out_63 nowhere. Inputs stay unconnected throughout.
    for (int i = 0; i < 64; ++i) {
        const auto peers = peersOf("dg_auto:out_" + std::to_string(i));
        if (i < static_cast<int>(playback.size())) {
            EXPECT_EQ(peers, std::vector<std::string>{playback[i]}) << "out_" << i;
        } else {
            EXPECT_TRUE(peers.empty()) << "out_" << i;
        }
        EXPECT_TRUE(peersOf("dg_auto:in_" + std::to_string(i)).empty()) << "in_" << i;
    }
    driver.stop();
}

TEST_F(JackAudio, ConnectionsMadeByHandSurviveStopAndStartAndSuppressTheDefaults) {
    JackTestClient peer("dg_peer", 2, 2);
    ASSERT_TRUE(peer.activate());
    mydsp meter;
    jackaudio driver(true);
    ASSERT_TRUE(driver.init("dg_keep", &meter));
    ASSERT_TRUE(driver.start());
    // Drop the defaults, then wire by hand.
    for (const char* out : {"dg_keep:out_0", "dg_keep:out_1"}) {
        ASSERT_TRUE(waitForPeers(out, 1)) << out << " has no default connection";
        for (const std::string& sink : peersOf(out)) {
            jack_disconnect(observer->handle(), out, sink.c_str());
        }
        ASSERT_TRUE(waitForPeers(out, 0));
    }
    // Two sources on one input, a port near the end of the range and an output: restoring just one
    // peer per port, or one direction, would fail the comparison.
    ASSERT_TRUE(jacktest::connect("system:capture_1", "dg_keep:in_3"));
    ASSERT_TRUE(jacktest::connect(peer.outputName(0), "dg_keep:in_3"));
    ASSERT_TRUE(jacktest::connect(peer.outputName(1), "dg_keep:in_62"));
    ASSERT_TRUE(jacktest::connect("dg_keep:out_9", peer.inputName(0)));
    ASSERT_TRUE(waitForPeers("dg_keep:in_3", 2) && waitForPeers("dg_keep:in_62", 1) &&
                waitForPeers("dg_keep:out_9", 1));

    // One list of peers per own port, in a fixed port order. Each list is sorted because
    // reconnecting may bring the same peers back in another order.
    auto snapshot = [&] {
        std::vector<std::vector<std::string>> all;
        for (const std::string& port : expectedOwnPorts("dg_keep")) {
            auto peers = peersOf(port);
            std::sort(peers.begin(), peers.end());
            all.push_back(peers);
        }
        return all;
    };
    const auto before = snapshot();
    // Deactivating a client drops its connections, so stop has to note them first for the next
    // start to restore.
    driver.stop();
    EXPECT_TRUE(peersOf("dg_keep:in_3").empty()) << "an inactive client keeps no connections";
    ASSERT_TRUE(driver.start());
    const auto deadline = std::chrono::steady_clock::now() + 2s;
    // Polls until the connections are back or 2 s are over; the comparison after the loop then
    // decides and prints the difference.
    while (snapshot() != before && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(5ms);
    }
    EXPECT_EQ(snapshot(), before);
    // The driver was built with auto-connect on, so an empty out_0 shows that saved connections
    // take the place of the defaults.
    EXPECT_TRUE(peersOf("dg_keep:out_0").empty()) << "defaults made although connections were saved";
    driver.stop();
}

TEST_F(JackAudio, ToneIntoOneInputRaisesOnlyThatMeter) {
    JackTestClient source("dg_tone", 0, 1);
    mydsp meter;
    jackaudio driver(false);
    ASSERT_TRUE(driver.init("dg_meter", &meter));
    ASSERT_TRUE(driver.start());
    const float amplitude = 0.5f; // -6.02 dB
    source.playTone(0, amplitude);
    ASSERT_TRUE(source.activate());
    ASSERT_TRUE(jacktest::connect(source.outputName(0), "dg_meter:in_5"));
    std::this_thread::sleep_for(1200ms); // the silent meters need 0.875 s to reach the floor
    // 20 * log10(0.5) is -6.02 dB, the level expected on channel 5.
    EXPECT_NEAR(loadZone(meter.meterZone(5)), 20.0f * std::log10(amplitude), 0.1f);
    for (int n = 0; n < 64; ++n) {
        if (n != 5) {
            // Compared exactly: a silent meter rests on its floor of -70, so even a little of the
            // tone leaking into another channel shows.
            EXPECT_EQ(loadZone(meter.meterZone(n)), -70.0f) << "channel " << n;
        }
    }
    driver.stop();
}

TEST_F(JackAudio, ComputeWritesTheOutputBuffersAndReadsTheInputsInChannelOrder) {
    constexpr int kChannels = ChannelStampDsp::kChannels;
    JackTestClient peer("dg_stamp_peer", kChannels, kChannels);
    ChannelStampDsp processor;
    jackaudio driver(false);
    ASSERT_TRUE(driver.init("dg_stamp", &processor));
    ASSERT_TRUE(driver.start());
    // Input 0 gets 0.05 and input 7 gets 0.40. Neighbours lie 0.05 apart, far beyond the tolerance
    // of 1e-3 below, so swapped inputs cannot pass.
    auto toneOf = [](int input) { return 0.05f * static_cast<float>(input + 1); };
    for (int i = 0; i < kChannels; ++i) {
        peer.playTone(i, toneOf(i));
    }
    ASSERT_TRUE(peer.activate());
    for (int i = 0; i < kChannels; ++i) {
        const std::string n = std::to_string(i);
        ASSERT_TRUE(jacktest::connect(peer.outputName(i), "dg_stamp:in_" + n));
        ASSERT_TRUE(jacktest::connect("dg_stamp:out_" + n, peer.inputName(i)));
    }
    std::this_thread::sleep_for(100ms);
    // By now the connections have had 100 ms to take effect; from here the peer's peaks come from
    // a fresh stretch of audio.
    peer.resetPeaks();
    // The frame count proves that the peer's callback ran after the reset.
    const long before = peer.framesSeen();
    std::this_thread::sleep_for(300ms);
    ASSERT_GT(peer.framesSeen(), before) << "the peer's process callback did not run";
    for (int i = 0; i < kChannels; ++i) {
        EXPECT_EQ(peer.inputPeak(i), ChannelStampDsp::stamp(i)) << "out_" << i;
        EXPECT_NEAR(processor.inputPeak(i), toneOf(i), 1e-3f) << "in_" << i;
    }
    driver.stop();
}

TEST_F(JackAudio, CpuLoadIsTheServersWhileTheClientIsOpenAndZeroWithoutOne) {
    mydsp meter;
    jackaudio driver(false);
    EXPECT_EQ(driver.getCPULoad(), 0.0f) << "before init";
    ASSERT_TRUE(driver.init("dg_load", &meter));
    ASSERT_TRUE(driver.start());
    // A server that has run a few cycles always has spent some time in them.
    float load = 0.0f;
    // Up to 200 tries of 10 ms, 2 s in all, ending at the first load above zero.
    for (int i = 0; i < 200 && load == 0.0f; ++i) {
        std::this_thread::sleep_for(10ms);
        load = driver.getCPULoad();
    }
    EXPECT_GT(load, 0.0f);
    EXPECT_LE(load, 100.0f);
    driver.stop();
}

TEST_F(JackAudio, ControlCallbacksRunAfterEveryBlockOncePerDistinctPair) {
    // Atomic because the driver calls back from its own thread while the test owns the counter.
    std::atomic<int> calls{0};
    auto count = [](void* arg) {
        static_cast<std::atomic<int>*>(arg)->fetch_add(1, std::memory_order_relaxed);
    };
    std::atomic<int> removed{0};
    mydsp meter;
    jackaudio driver(false);
    driver.addControlCallback(count, &calls);
    driver.addControlCallback(count, &calls); // the same pair once
    // The same function with another argument is another pair, so removing it must leave the one
    // with `calls` in place.
    driver.addControlCallback(count, &removed);
    driver.removeControlCallback(count, &removed);
    ASSERT_TRUE(driver.init("dg_callbacks", &meter));
    ASSERT_TRUE(driver.start());
    std::this_thread::sleep_for(300ms);
    driver.stop();
    // Read after stop, when no further block can add to it.
    const int blocks = calls.load();
    EXPECT_GT(blocks, 0);
    EXPECT_EQ(removed.load(), 0);
    // At 48 kHz and small periods 300 ms are dozens of blocks: one call per block, not two.
    EXPECT_LT(blocks, 0.4 * driver.getSampleRate() / driver.getBufferSize());
}

TEST_F(JackAudio, ProcessorWithMorePortsThanTheCallbackHoldsIsRefused) {
    struct WideDsp : decorator_dsp {
        WideDsp() : decorator_dsp(new mydsp()) {}
        // One more than the limit, the smallest count that must be refused.
        int getNumInputs() override { return jackaudio::kMaxPorts + 1; }
    } wide;
    jackaudio driver(false);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(driver.init("dg_wide", &wide));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Cannot register more than"), std::string::npos);
    // A refused init leaves none of the ports behind, and start then fails as it does without any
    // init.
    EXPECT_TRUE(jacktest::ports(observer->handle(), "^dg_wide:").empty());
    EXPECT_FALSE(driver.start());
}

TEST(JackAudioWithoutServer, InitFailsWithTheMessage) {
    ScopedDefaultServer absent("domegauge_absent");
    // Keeps libjack from starting a server of its own when it finds none under this name.
    setenv("JACK_NO_START_SERVER", "1", 1);
    mydsp meter;
    jackaudio driver(false);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(driver.init("dg_none", &meter));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("JACK server not running ?\n"), std::string::npos);
    EXPECT_EQ(meter.getSampleRate(), 0) << "the processor must not be taken";
    testing::internal::CaptureStderr();
    EXPECT_FALSE(driver.start());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Cannot activate client\n");
    driver.stop(); // nothing to stop
}

TEST(JackAudioPrivateServer, ReportsThePhysicalPortCountsNotTheProcessors) {
    // 8 and 3 differ from each other and from the processor's 64, so swapped counts or the
    // processor's own would both show.
    PrivateJackServer server("domegauge_wide", 8, 3);
    ASSERT_TRUE(server.ready());
    ScopedDefaultServer use(server.name());
    mydsp meter;
    jackaudio driver(false);
    ASSERT_TRUE(driver.init("dg_count", &meter));
    EXPECT_EQ(driver.getNumInputs(), 8);
    EXPECT_EQ(driver.getNumOutputs(), 3);
}

TEST(JackAudioPrivateServer, ServerMessagesPrintTheirLineAndLeaveTheProcessorAtItsRate) {
    // A private server, because a new buffer size applies to every client of the server.
    PrivateJackServer server("domegauge_resize", 2, 2);
    ASSERT_TRUE(server.ready());
    ScopedDefaultServer use(server.name());
    JackTestClient observer("dg_resizer", 0, 0);
    ASSERT_TRUE(observer.opened());
    InitCountingDsp meter;
    jackaudio driver(false);
    testing::internal::CaptureStdout();
    ASSERT_TRUE(driver.init("dg_resize", &meter));
    ASSERT_TRUE(driver.start());
    const int period = driver.getBufferSize();
    // Doubling keeps the size a power of two, as JACK asks for.
    const int doubled = 2 * period;
    ASSERT_EQ(jack_set_buffer_size(observer.handle(), static_cast<jack_nframes_t>(doubled)), 0);
    // Waits up to 3 s for the driver to report the new size, which arrives through a callback from
    // the server.
    for (int i = 0; i < 300 && driver.getBufferSize() != doubled; ++i) {
        std::this_thread::sleep_for(10ms);
    }
    std::this_thread::sleep_for(200ms); // the notice reaches the client after the new size is set
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("The sample rate is now 48000/sec\n"), std::string::npos) << out;
    EXPECT_NE(out.find("The buffer size is now " + std::to_string(doubled) + "/sec\n"), std::string::npos)
        << out;
    // One init in all: neither the sample rate message nor the buffer size message may initialise
    // the meter again.
    EXPECT_EQ(meter.inits, 1);
    EXPECT_EQ(meter.getSampleRate(), 48000);
    driver.stop();
}

TEST(JackAudioPrivateServer, ShutdownCallsTheCallbackAndLeavesAClosedDriver) {
    PrivateJackServer server("domegauge_gone", 2, 2);
    ASSERT_TRUE(server.ready());
    ScopedDefaultServer use(server.name());
    // Declared outside the driver's block, so it outlives the driver that holds a pointer to it.
    struct Shutdown {
        std::atomic<bool> called{false};
        std::string message;
    } seen;
    mydsp meter;
    {
        jackaudio driver(false);
        driver.setShutdownCallback(
            [](const char* message, void* arg) {
                auto* s = static_cast<Shutdown*>(arg);
                // Kept as a copy, so the test does not depend on the pointer once the callback has
                // returned; a null message becomes an empty one.
                s->message = message ? message : "";
                s->called.store(true, std::memory_order_release); // publishes the message
            },
            &seen);
        ASSERT_TRUE(driver.init("dg_gone", &meter));
        ASSERT_TRUE(driver.start());
        testing::internal::CaptureStderr();
        server.kill();
        // The acquire load pairs with the release store in the callback: once `called` reads true,
        // the message is complete and may be read here.
        for (int i = 0; i < 300 && !seen.called.load(std::memory_order_acquire); ++i) {
            std::this_thread::sleep_for(10ms);
        }
        // Ends the capture before the assertion below can leave the test, so standard error is not
        // left redirected.
        const std::string err = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(seen.called.load(std::memory_order_acquire));
        EXPECT_NE(err.find(seen.message + "\n"), std::string::npos) << err;
        testing::internal::CaptureStdout();
        EXPECT_FALSE(driver.saveConnections());
        driver.stop();
        // The capture covers saveConnections and stop together, and equality demands that the line
        // appears just once between them.
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "Client no more running...\n");
        EXPECT_EQ(driver.getCPULoad(), 0.0f) << "no client, no load";
    } // destruction makes no call on the dead client but releases it
}

} // namespace
