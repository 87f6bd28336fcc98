/*
 * Drives the facade through its life cycle against a JACK test server: stopped after construction,
 * running after start(), stopped again after stop(). The last two tests do without that server:
 * one points the default server at an absent name and expects start() to fail, the other passes
 * null to the flat destroy().
 */
#include "api/DspMorva.h"
#include "api/flat/DspMorvaFlat.h"

#include "JackTestServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

namespace {

class Facade : public JackTest {};

TEST_F(Facade, IsNotRunningUntilStarted) {
    DspMorva facade(false);
    EXPECT_FALSE(facade.isRunning());
    ASSERT_TRUE(facade.start());
    EXPECT_TRUE(facade.isRunning());
    facade.stop();
    EXPECT_FALSE(facade.isRunning());
    EXPECT_EQ(facade.getParamsCount(), 64);
}

TEST_F(Facade, ReportsTheServersCpuLoadWhileRunning) {
    DspMorva facade(false);
    ASSERT_TRUE(facade.start());
    // A server that has run a few cycles always has spent some time in them.
    float load = 0.0f;
    // Polls for up to 200 × 10 ms = 2 s and ends at the first non-zero load, since the first
    // reading may still be 0.
    for (int i = 0; i < 200 && load == 0.0f; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        load = facade.getCPULoad();
    }
    EXPECT_GT(load, 0.0f);
    EXPECT_LE(load, 100.0f);
    facade.stop();
}

TEST_F(Facade, RateAndBufferConstructorSaysSoOnceAndBehavesTheSame) {
    testing::internal::CaptureStdout();
    DspMorva facade(48000, 256, false);
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string note =
        "You are setting 'sample_rate' and 'buffer_size' with a driver that does not need it !\n";
    ASSERT_NE(out.find(note), std::string::npos) << out;
    // Searches again from one character past the first match, so npos means there is no second
    // copy.
    EXPECT_EQ(out.find(note, out.find(note) + 1), std::string::npos) << "said twice";
    EXPECT_FALSE(facade.isRunning());
    ASSERT_TRUE(facade.start());
    // rfind with position 0 can match only at the start, which makes this a prefix test.
    EXPECT_EQ(std::string(facade.getParamAddress(0)).rfind("/Meter/0/", 0), 0u);
    facade.stop();
}

TEST(FacadeAlone, ConfigureOscIsAlwaysFalse) {
    ScopedDefaultServer absent("domegauge_absent");
    testing::internal::CaptureStderr();
    DspMorva facade(false);
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE(facade.configureOSC(true, 5510, 5511, 5512, "127.0.0.1"));
    EXPECT_FALSE(facade.configureOSC(false, 0, 0, 0, nullptr));
    EXPECT_FALSE(facade.start());
}

TEST(FlatFunctions, DestroyOfNullDoesNothing) {
    destroy(nullptr);
}

} // namespace
