// The flat functions' own handle: create opens the level meter on JACK as the facade does, and
// getParamIndex maps an address to the table's index on the flat functions and on the facade.
#include "api/DspMorva.h"
#include "api/flat/DspMorvaFlat.h"
#include "processing/MeterTokens.h"

#include "JackTestClient.h"
#include "JackTestServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;

constexpr int kChannels = 64;
constexpr float kAmplitude = 0.5f;

std::string meterAddress(int channel) {
    return "/Meter/" + std::to_string(channel) + "/" + kMeterTokens[channel];
}

class FlatCreate : public JackTest {};

TEST_F(FlatCreate, OpensTheMeterUnderTheNameAskedAndReadsATonesChannel) {
    const std::string own = jacktest::uniqueClientName("dg_flat");
    struct Case {
        const char* asked;
        std::string given;
    };
    for (const Case& c : {Case{nullptr, "peakwatch"}, Case{"", "peakwatch"}, Case{own.c_str(), own}}) {
        SCOPED_TRACE(c.asked ? "'" + std::string(c.asked) + "'" : "null");
        MorvaPolyEngine* meter = create(c.asked, false);
        ASSERT_NE(meter, nullptr);
        EXPECT_EQ(std::string(meter->getClientName()), c.given);
        ASSERT_TRUE(start(meter));
        ASSERT_EQ(getParamsCount(meter), kChannels);

        JackTestClient tone(jacktest::uniqueClientName("dg_flat_tone"), 0, 1);
        ASSERT_TRUE(tone.opened());
        tone.playTone(0, kAmplitude);
        ASSERT_TRUE(tone.activate());
        ASSERT_TRUE(jacktest::connect(tone.outputName(0), c.given + ":in_10"));
        // Channel 10 is index 2: the one that must read the tone, while index 10 (channel 17) stays
        // on the floor once the meter has fallen there from the 0 dB it starts at.
        const int index = getParamIndex(meter, meterAddress(10).c_str());
        EXPECT_EQ(index, 2);
        const float toneDb = 20.0f * std::log10(kAmplitude);
        for (int i = 0; i < 300 && getParamIdValue(meter, 10) > -70.0f; ++i) {
            std::this_thread::sleep_for(10ms);
        }
        EXPECT_NEAR(getParamIdValue(meter, index), toneDb, 0.1f);
        EXPECT_EQ(getParamIdValue(meter, 10), -70.0f);

        stop(meter);
        destroy(meter);
        EXPECT_TRUE(jacktest::ports(tone.handle(), ("^" + c.given + ":").c_str()).empty())
            << "destroy left the client on the server";
    }
}

TEST_F(FlatCreate, GivesNoHandleForANameTooLongForJack) {
    for (const std::size_t length : {64u, 100000u}) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(create(std::string(length, 'x').c_str(), false), nullptr) << length << " characters";
        testing::internal::GetCapturedStderr();
    }
}

TEST(FlatCreateWithoutServer, GivesNoHandleAfterTheFacadesMessage) {
    ScopedDefaultServer absent("domegauge_absent");
    testing::internal::CaptureStderr();
    EXPECT_EQ(create("dg_flat_nowhere", true), nullptr);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("JACK server not running ?"), std::string::npos);
}

// The table's index of every meter address and label, on the flat functions and on the facade, which
// here has no server: the table is there all the same.
TEST(ParamIndex, FollowsTheAddressOrderOnTheFlatFunctionsAndTheFacade) {
    ScopedDefaultServer absent("domegauge_absent");
    testing::internal::CaptureStderr();
    DspMorva facade(false);
    testing::internal::GetCapturedStderr();
    MorvaPolyEngine engine(nullptr, nullptr);
    for (int n = 0; n < kChannels; ++n) {
        const std::string address = meterAddress(n);
        const int index = getParamIndex(&engine, address.c_str());
        ASSERT_GE(index, 0) << address;
        EXPECT_EQ(std::string(getParamAddress(&engine, index)), address);
        EXPECT_EQ(getParamIndex(&engine, kMeterTokens[n]), index) << "label of channel " << n;
        EXPECT_EQ(facade.getParamIndex(address.c_str()), index) << address;
    }
    EXPECT_EQ(getParamIndex(&engine, meterAddress(10).c_str()), 2);
    EXPECT_EQ(getParamIndex(&engine, meterAddress(9).c_str()), 63);
    for (const char* unknown : {static_cast<const char*>(nullptr), "", "/Meter/10", "/Meter/64/x", "in_10"}) {
        EXPECT_EQ(getParamIndex(&engine, unknown), -1) << (unknown ? unknown : "null");
        EXPECT_EQ(facade.getParamIndex(unknown), -1) << (unknown ? unknown : "null");
    }
    EXPECT_EQ(getParamIndex(nullptr, meterAddress(0).c_str()), -1);
}

} // namespace
