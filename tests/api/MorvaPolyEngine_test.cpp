/*
 * Checks the engine as a 64-channel level meter, and as a host whose controls can be changed from
 * outside. The engine hands its processor to a driver, the driver's blocks move the meters, and
 * the tests read them back by address, label or index. A driver that computes within start() makes
 * exact levels testable without a server, while the tests on the JackTest fixture use the real
 * one. Further tests cover unknown addresses and indexes, repeated starts and stops, a missing
 * driver or server, and the callbacks that follow a change.
 */
#include "api/MorvaPolyEngine.h"
#include "audio/jackaudio.h"
#include "processing/MeterTokens.h"
#include "processing/decorator_dsp.h"
#include "processing/mydsp.h"
#include "sync/GUI.h"
#include "sync/uiCallbackItem.h"

#include "JackTestClient.h"
#include "JackTestServer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <climits>
#include <cmath>
#include <functional>
#include <list>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using namespace std::chrono_literals;

constexpr int kChannels = 64;

// The channel number alone is not a full address, since each meter sits in a group named after its
// channel: channel 12 gives "/Meter/12/" followed by that channel's token.
std::string meterAddress(int channel) {
    return "/Meter/" + std::to_string(channel) + "/" + kMeterTokens[channel];
}

// Channel n of the feeding driver below reads -(n + 1) dB: no two channels alike.
float levelOf(int channel) {
    // Runs from -1 dB on channel 0 to -64 dB on channel 63, which keeps every level inside the
    // meters' range of -70 to 10 dB.
    return -static_cast<float>(channel + 1);
}

// A driver of the test's own: when started, computes a second of blocks in which every input
// carries a steady level of its own (long enough for every meter to fall to it from where it
// starts), and reports a CPU load that no real server would give by chance.
class FeedingDriver : public audio {
public:
    static constexpr float kLoad = 12.5f;

    // Called while the engine is being constructed, so the name can be read before start(). The
    // processor is only borrowed here, and start() relies on the pointer kept.
    bool init(const char* name, dsp* processor) override {
        fName = name;
        fProcessor = processor;
        processor->init(48000);
        return true;
    }
    // Computes everything before it returns, on the caller's thread. The meters are therefore
    // settled and no longer moving when a test reads them, and a value set by hand afterwards is
    // not overwritten.
    bool start() override {
        constexpr int kFrames = 256;
        std::vector<std::vector<float>> in(kChannels), out(kChannels, std::vector<float>(kFrames));
        std::vector<float*> inputs, outputs;
        for (int n = 0; n < kChannels; ++n) {
            // Turns decibels into amplitude: channel 19 at -20 dB becomes 10^(-20/20) = 0.1. The
            // buffer must be filled before its pointer is taken below, because assign allocates
            // it.
            in[n].assign(kFrames, std::pow(10.0f, levelOf(n) / 20.0f));
            inputs.push_back(in[n].data());
            outputs.push_back(out[n].data());
        }
        // Whole blocks only: 48000 / 256 is 187.5, so 188 blocks run, or 48128 frames.
        for (int frames = 0; frames < 48000; frames += kFrames) {
            fProcessor->compute(kFrames, inputs.data(), outputs.data());
        }
        return true;
    }
    void stop() override {}
    int getBufferSize() override { return 256; }
    int getSampleRate() override { return 48000; }
    int getNumInputs() override { return 0; }
    int getNumOutputs() override { return 0; }
    float getCPULoad() override { return kLoad; }

    std::string fName;

private:
    dsp* fProcessor = nullptr;
};

// Every channel's meter, read by address, reads its own level.
void expectEveryChannelAtItsLevel(const MorvaPolyEngine& engine) {
    for (int n = 0; n < kChannels; ++n) {
        EXPECT_NEAR(engine.getParamValue(meterAddress(n).c_str()), levelOf(n), 0.01f) << "channel " << n;
    }
}

// The real driver, telling the name the server gave its client.
class NamedJackAudio : public jackaudio {
public:
    NamedJackAudio() : jackaudio(false) {}
    // Asks the server for the name, since JACK may give a client another name than it requested
    // when that one is taken. The client must be open when this is called.
    std::string clientName() const { return jack_get_client_name(fJackClient.load()); }
};

// The real driver, counting how often the engine stops it.
class CountingJackAudio : public jackaudio {
public:
    // The count lives in the test, not in the driver, which is handed over to the engine. The
    // tests declare it before the engine so that it outlives every stop.
    explicit CountingJackAudio(int* stops) : jackaudio(false), fStops(stops) {}
    void stop() override {
        ++*fStops;
        jackaudio::stop();
    }

private:
    int* fStops;
};

class EngineWithMeter : public JackTest {};

// Description order sorts the channel numbers as text: 0, 1, 10, 11 and so on to 19, then 2, 20.
// Index 2 is therefore channel 10, and the last index, 63, is channel 9.
TEST_F(EngineWithMeter, NumbersTheMetersInDescriptionOrder) {
    MorvaPolyEngine engine(nullptr, new jackaudio(false));
    ASSERT_EQ(engine.getParamsCount(), 64);
    EXPECT_EQ(std::string(engine.getParamAddress(0)), meterAddress(0));
    EXPECT_EQ(std::string(engine.getParamAddress(1)), meterAddress(1));
    EXPECT_EQ(std::string(engine.getParamAddress(2)), meterAddress(10));
    EXPECT_EQ(std::string(engine.getParamAddress(63)), meterAddress(9));
    EXPECT_STREQ(engine.getMetadata(meterAddress(12).c_str(), "unit"), "dB");
    EXPECT_STREQ(engine.getMetadata(5, "unit"), "dB");
    EXPECT_EQ(engine.getParamMin(meterAddress(3).c_str()), -70.0f);
    EXPECT_EQ(engine.getParamMax(meterAddress(3).c_str()), 10.0f);
    EXPECT_EQ(engine.getParamInit(meterAddress(3).c_str()), -70.0f);
}

TEST_F(EngineWithMeter, UiJsonDescribesSixtyFourVerticalBargraphsInTheMeterGroup) {
    MorvaPolyEngine engine(nullptr, new jackaudio(false));
    const auto ui = nlohmann::json::parse(engine.getJSONUI());
    EXPECT_EQ(ui["inputs"], "64");
    EXPECT_EQ(ui["outputs"], "64");
    ASSERT_EQ(ui["ui"].size(), 1u);
    const auto& meter = ui["ui"][0];
    EXPECT_EQ(meter["type"], "hgroup");
    EXPECT_EQ(meter["label"], "Meter");
    ASSERT_EQ(meter["items"].size(), 64u);
    for (const auto& channel : meter["items"]) {
        ASSERT_EQ(channel["items"].size(), 1u);
        const auto& bargraph = channel["items"][0];
        EXPECT_EQ(bargraph["type"], "vbargraph");
        // The channel is taken from the group's label and not from its position, because the items
        // follow the text order of the numbers.
        const int n = std::stoi(channel["label"].get<std::string>());
        EXPECT_EQ(bargraph["address"], meterAddress(n));
    }
    const auto meta = nlohmann::json::parse(engine.getJSONMeta());
    EXPECT_EQ(meta["name"], "peakwatch");
}

TEST(EngineWithFeedingDriver, AddressesLabelsAndIndexesReachTheChannelTheyName) {
    auto* driver = new FeedingDriver;
    MorvaPolyEngine engine(nullptr, driver);
    EXPECT_EQ(driver->fName, "peakwatch");
    ASSERT_TRUE(engine.start());
    expectEveryChannelAtItsLevel(engine);
    for (int n = 0; n < kChannels; ++n) {
        // A meter's own label, without the path before it, is enough to find it.
        EXPECT_NEAR(engine.getParamValue(kMeterTokens[n]), levelOf(n), 0.01f) << "label of channel " << n;
    }
    // Index 7 is channel 15 in description order: an index taken for a channel number reads -8.
    EXPECT_NEAR(engine.getParamValue(7), levelOf(15), 0.01f);
    for (int index = 0; index < kChannels; ++index) {
        const std::string address = engine.getParamAddress(index);
        // Skips the seven characters of the prefix; stoi then stops at the slash after the number.
        const int channel = std::stoi(address.substr(std::string("/Meter/").size()));
        EXPECT_NEAR(engine.getParamValue(index), levelOf(channel), 0.01f) << "index " << index;
    }
    EXPECT_EQ(engine.getCPULoad(), FeedingDriver::kLoad);
}

TEST(EngineWithFeedingDriver, UnknownAddressesReadNeutralAndChangeNothing) {
    MorvaPolyEngine engine(nullptr, new FeedingDriver);
    ASSERT_TRUE(engine.start());
    // "/Meter/7" names the group around a meter and not the meter itself, so it counts as unknown
    // too.
    for (const char* unknown : {static_cast<const char*>(nullptr), "", "/Meter/7", "/nothing"}) {
        EXPECT_EQ(engine.getParamValue(unknown), 0.0f);
        EXPECT_STREQ(engine.getMetadata(unknown, "unit"), "");
        EXPECT_EQ(engine.getParamMin(unknown), 0.0f);
        // A value of 3 dB lies within the meters' range and matches no channel's level, so a write
        // that landed on some meter would show in the check after the loop.
        engine.setParamValue(unknown, 3.0f);
    }
    expectEveryChannelAtItsLevel(engine);
    EXPECT_STREQ(engine.getMetadata(meterAddress(7).c_str(), "no such key"), "");
    EXPECT_STREQ(engine.getMetadata(meterAddress(7).c_str(), nullptr), "");
}

TEST(EngineWithFeedingDriver, OutOfRangeIndexesGiveNeutralResultsAndChangeNothing) {
    MorvaPolyEngine engine(nullptr, new FeedingDriver);
    ASSERT_TRUE(engine.start());
    // 64 is the first index past the end; the extreme integers would expose a check that overflows
    // or looks at one side only.
    for (int index : {-1, 64, 1000, INT_MIN, INT_MAX}) {
        EXPECT_EQ(engine.getParamValue(index), 0.0f) << index;
        EXPECT_STREQ(engine.getParamAddress(index), "") << index;
        EXPECT_STREQ(engine.getMetadata(index, "unit"), "") << index;
        EXPECT_EQ(engine.getParamMin(index), 0.0f) << index;
        EXPECT_EQ(engine.getParamMax(index), 0.0f) << index;
        EXPECT_EQ(engine.getParamInit(index), 0.0f) << index;
        engine.setParamValue(index, 5.0f);
        engine.setAccConverter(index, 0, 0, -1, 0, 1);
    }
    expectEveryChannelAtItsLevel(engine);
    // Index 3 is channel 11; every other channel keeps its level.
    engine.setParamValue(3, -12.5f);
    EXPECT_EQ(engine.getParamValue(meterAddress(11).c_str()), -12.5f);
    for (int n = 0; n < kChannels; ++n) {
        if (n != 11) {
            EXPECT_NEAR(engine.getParamValue(meterAddress(n).c_str()), levelOf(n), 0.01f) << "channel " << n;
        }
    }
}

TEST_F(EngineWithMeter, StopTwiceStopsTheDriverOnce) {
    int stops = 0;
    MorvaPolyEngine engine(nullptr, new CountingJackAudio(&stops));
    EXPECT_FALSE(engine.isRunning());
    ASSERT_TRUE(engine.start());
    EXPECT_TRUE(engine.start()) << "a second start while running";
    EXPECT_TRUE(engine.isRunning());
    engine.stop();
    engine.stop();
    // The second stop finds the engine no longer running and does not reach the driver.
    EXPECT_EQ(stops, 1);
    EXPECT_FALSE(engine.isRunning());
    ASSERT_TRUE(engine.start()) << "start and stop may alternate";
}

// Tones from another client into all 64 inputs, all 64 outputs back into it: every meter reads
// the tone while nothing but silence comes out.
TEST_F(EngineWithMeter, OutputsStaySilentWhileEveryInputCarriesATone) {
    // The engine takes over the driver; this pointer is kept only to ask for the client's name
    // while the engine lives.
    auto* driver = new NamedJackAudio;
    MorvaPolyEngine engine(nullptr, driver);
    ASSERT_TRUE(engine.start());
    const std::string meter = driver->clientName();
    JackTestClient peer("dg_loopback", kChannels, kChannels);
    const float amplitude = 0.5f;
    for (int n = 0; n < kChannels; ++n) {
        peer.playTone(n, amplitude);
    }
    // Both clients have to be active before their ports can be connected.
    ASSERT_TRUE(peer.activate());
    for (int n = 0; n < kChannels; ++n) {
        const std::string port = std::to_string(n);
        ASSERT_TRUE(jacktest::connect(peer.outputName(n), meter + ":in_" + port));
        ASSERT_TRUE(jacktest::connect(meter + ":out_" + port, peer.inputName(n)));
    }
    // Gives the new connections time to carry sound. The peaks are then reset, so that only the
    // 300 ms that follow are judged.
    std::this_thread::sleep_for(100ms);
    peer.resetPeaks();
    const long before = peer.framesSeen();
    std::this_thread::sleep_for(300ms);
    // A peer that never ran would also show input peaks of 0, and the silence check would pass
    // without having heard anything.
    ASSERT_GT(peer.framesSeen(), before) << "the peer's process callback did not run";
    for (int n = 0; n < kChannels; ++n) {
        EXPECT_EQ(peer.inputPeak(n), 0.0f) << meter << ":out_" << n;
        // An amplitude of 0.5 is 20 * log10(0.5), about -6.02 dB.
        EXPECT_NEAR(engine.getParamValue(meterAddress(n).c_str()), 20.0f * std::log10(amplitude), 0.1f)
            << meter << ":in_" << n;
    }
    engine.stop();
}

// Two sliders, one following the accelerometer's axis 0 and one the gyroscope's axis 1.
class SensorDsp : public decorator_dsp {
public:
    SensorDsp() : decorator_dsp(new mydsp()) {}
    void buildUserInterface(UI* ui) override {
        ui->openVerticalBox("motion");
        // Metadata must be declared before the slider it belongs to. The string gives axis 0,
        // curve 0 and the sensor range -10, 0, 10, which maps to the slider's 0, 50 and 100.
        ui->declare(&fTilt, "acc", "0 0 -10 0 10");
        ui->addHorizontalSlider("tilt", &fTilt, 50, 0, 100, 1);
        ui->declare(&fRoll, "gyr", "1 0 -10 0 10");
        ui->addHorizontalSlider("roll", &fRoll, 50, 0, 100, 1);
        ui->closeBox();
    }
    float fTilt = 50;
    float fRoll = 50;
};

// Records every value its items are given, with the control's label.
class WatchingGUI : public GUI {
public:
    void addHorizontalSlider(const char* label, float* zone, float, float, float, float) override {
        // The item is stored first, because the callback gets the address of the stored copy. It
        // also points to fSeen, so the GUI must not be moved or copied once controls are added.
        fItems.push_back({label, &fSeen});
        createUiCallbackItem(this, zone, record, &fItems.back());
    }
    std::vector<std::pair<std::string, float>> fSeen;

private:
    struct Item {
        std::string label;
        std::vector<std::pair<std::string, float>>* seen;
    };
    static void record(float value, void* item) {
        auto* watched = static_cast<Item*>(item);
        watched->seen->emplace_back(watched->label, value);
    }
    std::list<Item> fItems; // a list, so that the items' data keep their addresses
};

// Every change must run an update pass before its call returns, since the records are compared at
// once.
TEST(EngineRegistry, ChangesFromOutsideReachTheRegisteredItems) {
    MorvaPolyEngine engine(new SensorDsp, nullptr);
    WatchingGUI watcher;
    engine.buildUserInterface(&watcher);
    struct Case {
        const char* change;
        std::function<void()> apply;
        std::vector<std::pair<std::string, float>> seen;
    };
    // The cases run in order on the same two sliders, and each change gives its slider a new
    // value: tilt goes 50, 20, 75 and roll 50, 30, 0. A repeated value would not be recorded.
    // Acceleration 5 lies halfway between 0 and 10 and so gives 75, while -20 is below the sensor
    // range and is held at 0.
    const std::vector<Case> cases = {
        {"by address", [&] { engine.setParamValue("/motion/tilt", 20.0f); }, {{"tilt", 20.0f}}},
        {"by index", [&] { engine.setParamValue(1, 30.0f); }, {{"roll", 30.0f}}},
        {"accelerometer", [&] { engine.propagateAcc(0, 5.0f); }, {{"tilt", 75.0f}}},
        {"gyroscope", [&] { engine.propagateGyr(1, -20.0f); }, {{"roll", 0.0f}}},
        {"unknown address", [&] { engine.setParamValue("/motion/none", 1.0f); }, {}},
        {"an axis nothing follows", [&] { engine.propagateAcc(2, 5.0f); }, {}},
    };
    GUI::updateAllGuis(); // new items take their zones' first values
    for (const Case& c : cases) {
        // Cleared for each case, so that a call for the other slider would also show up as a
        // difference.
        watcher.fSeen.clear();
        c.apply();
        EXPECT_EQ(watcher.fSeen, c.seen) << c.change;
    }
}

TEST(EngineWithoutDriver, StartFailsAndEverythingElseWorks) {
    MorvaPolyEngine engine(nullptr, nullptr);
    EXPECT_FALSE(engine.start());
    EXPECT_FALSE(engine.isRunning());
    engine.stop();
    EXPECT_EQ(engine.getParamsCount(), 64);
    EXPECT_EQ(engine.getCPULoad(), 0.0f);
    EXPECT_EQ(engine.getScreenColor(), -1);
    // With no driver nothing computes, so the value written stays until it is read.
    engine.setParamValue(meterAddress(0).c_str(), -3.0f);
    EXPECT_EQ(engine.getParamValue(meterAddress(0).c_str()), -3.0f);
}

TEST(EngineWithoutServer, DeletesTheDriverThatFailedToOpen) {
    // Points the default server name at one that is not running, so the real driver cannot open
    // its client.
    ScopedDefaultServer absent("domegauge_absent");
    int stops = 0;
    // The driver is opened inside the engine's constructor, so capturing has to begin before it.
    testing::internal::CaptureStderr();
    MorvaPolyEngine engine(nullptr, new CountingJackAudio(&stops));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("JACK server not running ?"), std::string::npos);
    EXPECT_FALSE(engine.start());
    EXPECT_EQ(engine.getParamsCount(), 64);
    // The meters' initial value of -70 is set when the processor is initialised, which does not
    // happen when the driver fails to open.
    EXPECT_EQ(engine.getParamValue(0), 0.0f) << "a meter that never ran reads its zero-filled zone";
}

} // namespace
