// The application against servers that fail it: one without room for its ports, and one that dies
// under it while it runs.
#include "ChildProcess.h"
#include "JackTestClient.h"
#include "JackTestServer.h"
#include "WindowProbe.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;

const std::string kTitle = "domeGauge64";
constexpr int kStartMs = 30000; // generous: sanitizer builds start slowly

// Private servers only; the display is the test script's. Skips, never hangs, without one.
class DomeGauge64ServerFaults : public testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY") || !probe.connected()) {
            if (jacktest::announcedByTestScript()) {
                FAIL() << "the test script started an X display but it cannot be opened";
            }
            GTEST_SKIP() << "no X display: run scripts/test, or start Xvfb and export DISPLAY";
        }
    }

    // Runs the application from the folder that holds images/, on the given server. The leak check
    // is off for the reason the display tests give: the GL driver's allocations at exit.
    static std::unique_ptr<ChildProcess> launch(const std::string& server) {
        return std::make_unique<ChildProcess>(
            std::vector<std::string>{DOMEGAUGE_APP}, std::filesystem::path(IMAGES_DIR).parent_path().string(),
            std::vector<std::string>{"JACK_DEFAULT_SERVER=" + server, "ASAN_OPTIONS=detect_leaks=0"});
    }

    WindowProbe probe;
};

TEST_F(DomeGauge64ServerFaults, ServerWithoutRoomForItsPortsLeavesItOpenInItsNoServerState) {
    PrivateJackServer server("domegauge_app_portmax", 2, 2, {.portMax = 64});
    ASSERT_TRUE(server.ready());
    ScopedDefaultServer use(server.name());
    JackTestClient observer(jacktest::uniqueClientName("dg_app_portmax_observer"), 0, 0);
    ASSERT_TRUE(observer.opened());

    auto app = launch(server.name());
    ASSERT_TRUE(app->waitForOutput("encAdd[63]=", kStartMs)) << app->output() << app->errors();
    EXPECT_NE(app->output().find("Morva is Running =0\n"), std::string::npos) << app->output();
    EXPECT_NE(app->errors().find("Cannot register port in_"), std::string::npos) << app->errors();
    const auto window = probe.find(kTitle, kStartMs);
    ASSERT_TRUE(window.has_value()) << app->errors();

    EXPECT_FALSE(app->waitForExit(500).has_value()) << "the application ended: " << app->errors();
    EXPECT_TRUE(jacktest::ports(observer.handle(), "^peakwatch:").empty());
    char* uuid = jack_get_uuid_for_client_name(observer.handle(), "peakwatch");
    EXPECT_EQ(uuid, nullptr) << "the refused client is still open";
    jack_free(uuid);

    ASSERT_TRUE(probe.requestClose(*window));
    const auto status = app->waitForExit(kStartMs);
    ASSERT_TRUE(status.has_value()) << "still running or killed: " << app->errors();
    EXPECT_EQ(*status, 0) << app->errors();
}

// One run each: a fresh server, the application up with its window, then the server killed. The
// application must end by itself with the reason and status 1, every time.
class DomeGauge64ServerKilled : public DomeGauge64ServerFaults, public testing::WithParamInterface<int> {};

TEST_P(DomeGauge64ServerKilled, EndsWithTheReasonAndStatusOneWithinASecond) {
    PrivateJackServer server("domegauge_app_kill", 2, 2);
    ASSERT_TRUE(server.ready());
    auto app = launch(server.name());
    ASSERT_TRUE(app->waitForOutput("Morva is Running =1\n", kStartMs)) << app->output() << app->errors();
    ASSERT_TRUE(probe.find(kTitle, kStartMs).has_value()) << app->errors();
    const std::size_t errorsBefore = app->errors().size();

    const auto killed = std::chrono::steady_clock::now();
    server.kill();
    auto status = app->waitForExit(1000);
    const auto took = std::chrono::steady_clock::now() - killed;
    if (!status.has_value() && !app->exitedBySignal()) {
        // Late rather than hung? The figure tells the two apart in the failure below.
        status = app->waitForExit(10000);
        const auto late = std::chrono::steady_clock::now() - killed;
        ADD_FAILURE() << "the application still ran a second after its server died; "
                      << (status ? "it ended after " : "it still ran after ")
                      << std::chrono::duration_cast<std::chrono::milliseconds>(late).count()
                      << " ms: " << app->errors().substr(errorsBefore);
    }
    ASSERT_FALSE(app->exitedBySignal()) << "the application died by a signal: " << app->errors();
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(*status, 1);
    EXPECT_LE(took, 1s);
    const std::string reason = app->errors().substr(errorsBefore);
    EXPECT_TRUE(reason.size() > 1 && reason.back() == '\n')
        << "no reason on standard error: '" << reason << "'";
}

INSTANTIATE_TEST_SUITE_P(TwentyInARow, DomeGauge64ServerKilled, testing::Range(0, 20));

} // namespace
