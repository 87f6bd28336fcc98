#include "api/MorvaPolyEngine.h"
#include "audio/jackaudio.h"
#include "processing/MeterTokens.h"

#include "JackTestServer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <climits>
#include <string>

namespace {

std::string meterAddress(int channel) {
    return "/Meter/" + std::to_string(channel) + "/" + kMeterTokens[channel];
}

// The real driver, counting how often the engine stops it.
class CountingJackAudio : public jackaudio {
public:
    explicit CountingJackAudio(int* stops) : jackaudio(false), fStops(stops) {}
    void stop() override {
        ++*fStops;
        jackaudio::stop();
    }

private:
    int* fStops;
};

class EngineWithMeter : public JackTest {};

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
        const int n = std::stoi(channel["label"].get<std::string>());
        EXPECT_EQ(bargraph["address"], meterAddress(n));
    }
    const auto meta = nlohmann::json::parse(engine.getJSONMeta());
    EXPECT_EQ(meta["name"], "peakwatch");
}

TEST_F(EngineWithMeter, AddressesLabelsAndUnknownTextsReadAsTheTableSays) {
    MorvaPolyEngine engine(nullptr, new jackaudio(false));
    ASSERT_TRUE(engine.start());
    engine.stop();
    // Whatever the meter reads now, its address and its label reach the same zone.
    const float level = engine.getParamValue(meterAddress(7).c_str());
    EXPECT_EQ(engine.getParamValue(kMeterTokens[7]), level) << "a label finds the control too";
    EXPECT_EQ(engine.getParamValue(7), engine.getParamValue(meterAddress(62).c_str()));
    for (const char* unknown : {static_cast<const char*>(nullptr), "", "/Meter/7", "/nothing"}) {
        EXPECT_EQ(engine.getParamValue(unknown), 0.0f);
        EXPECT_STREQ(engine.getMetadata(unknown, "unit"), "");
        EXPECT_EQ(engine.getParamMin(unknown), 0.0f);
        engine.setParamValue(unknown, 3.0f); // changes nothing
    }
    EXPECT_STREQ(engine.getMetadata(meterAddress(7).c_str(), "no such key"), "");
    EXPECT_STREQ(engine.getMetadata(meterAddress(7).c_str(), nullptr), "");
}

TEST_F(EngineWithMeter, OutOfRangeIndexesGiveNeutralResults) {
    MorvaPolyEngine engine(nullptr, new jackaudio(false));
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
    engine.setParamValue(3, -12.5f);
    EXPECT_EQ(engine.getParamValue(3), -12.5f);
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
    EXPECT_EQ(stops, 1);
    EXPECT_FALSE(engine.isRunning());
    ASSERT_TRUE(engine.start()) << "start and stop may alternate";
    EXPECT_EQ(engine.getCPULoad(), 0.0f);
}

TEST(EngineWithoutDriver, StartFailsAndEverythingElseWorks) {
    MorvaPolyEngine engine(nullptr, nullptr);
    EXPECT_FALSE(engine.start());
    EXPECT_FALSE(engine.isRunning());
    engine.stop();
    EXPECT_EQ(engine.getParamsCount(), 64);
    EXPECT_EQ(engine.getCPULoad(), 0.0f);
    EXPECT_EQ(engine.getScreenColor(), -1);
    engine.setParamValue(meterAddress(0).c_str(), -3.0f);
    EXPECT_EQ(engine.getParamValue(meterAddress(0).c_str()), -3.0f);
}

TEST(EngineWithoutServer, DeletesTheDriverThatFailedToOpen) {
    ScopedDefaultServer absent("domegauge_absent");
    int stops = 0;
    testing::internal::CaptureStderr();
    MorvaPolyEngine engine(nullptr, new CountingJackAudio(&stops));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("JACK server not running ?"), std::string::npos);
    EXPECT_FALSE(engine.start());
    EXPECT_EQ(engine.getParamsCount(), 64);
    EXPECT_EQ(engine.getParamValue(0), 0.0f) << "a meter that never ran reads its zero-filled zone";
}

} // namespace
