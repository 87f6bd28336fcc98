// The application against servers that fail it: one without room for its ports, one that dies
// under it while it runs, and one that dies and comes back under a meter told to outlive it.
#include "ChildProcess.h"
#include "JackTestClient.h"
#include "JackTestServer.h"
#include "WindowProbe.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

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
    static std::unique_ptr<ChildProcess> launch(const std::string& server,
                                                std::vector<std::string> arguments = {}) {
        arguments.insert(arguments.begin(), DOMEGAUGE_APP);
        return std::make_unique<ChildProcess>(
            arguments, std::filesystem::path(IMAGES_DIR).parent_path().string(),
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
    ASSERT_TRUE(app->waitForOutput("Morva is Running =0\n", kStartMs)) << app->output() << app->errors();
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

// A server whose process stands still (stopped by a signal, or in a debugger) takes no request,
// and the meter's stop waits on it: SIGTERM must still end the meter within 2 s, with its over
// report and a line that says the client was left unclosed.
TEST_F(DomeGauge64ServerFaults, SigtermEndsItWithinTwoSecondsUnderAStoppedServer) {
    PrivateJackServer server("domegauge_app_stopped", 2, 2);
    ASSERT_TRUE(server.ready());
    auto app = launch(server.name());
    ASSERT_TRUE(app->waitForOutput("Morva is Running =1\n", kStartMs)) << app->output() << app->errors();
    ASSERT_TRUE(probe.find(kTitle, kStartMs).has_value()) << app->errors();

    ASSERT_EQ(::kill(server.pid(), SIGSTOP), 0);
    std::this_thread::sleep_for(300ms);
    app->signal(SIGTERM);
    const auto status = app->waitForExit(2000);
    ::kill(server.pid(), SIGCONT);
    ASSERT_TRUE(status.has_value()) << "still running 2 s after SIGTERM: " << app->errors();
    EXPECT_EQ(*status, 0) << app->errors();
    EXPECT_NE(app->output().find("Morva is Running =0\n"), std::string::npos) << app->output();
    EXPECT_NE(app->errors().find("did not answer the meter's stop"), std::string::npos) << app->errors();
}

// Waits until the program has written `text` `times` times.
bool waitForOccurrences(ChildProcess& program, const std::string& text, int times,
                        std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (true) {
        const std::string& output = program.output();
        int seen = 0;
        for (std::size_t at = output.find(text); at != std::string::npos; at = output.find(text, at + 1)) {
            ++seen;
        }
        if (seen >= times || std::chrono::steady_clock::now() > end) {
            return seen >= times;
        }
        std::this_thread::sleep_for(20ms);
    }
}

// The walk's 64 outputs, each on the meter input of its number, and on nothing else.
int walkConnectionsInPlace(jack_client_t* observer) {
    int inPlace = 0;
    for (int n = 0; n < 64; ++n) {
        const auto peers = jacktest::connectionsOf(observer, "peakwatch:in_" + std::to_string(n));
        inPlace += peers == std::vector<std::string>{"domewalk:out_" + std::to_string(n)} ? 1 : 0;
    }
    return inPlace;
}

// --reconnect: the server killed and started again three times under the running meter. Each time
// the meter stays open, rejoins within 2 s of the server's return under its own name, and makes
// again the 64 connections the walk had made to it, once a new walk is there (which connects
// nothing itself). The killed server's place in JACK's table is given back in the end.
TEST_F(DomeGauge64ServerFaults, WithReconnectItRejoinsARestartedServerWithItsConnectionsEachTime) {
    std::string serverName;
    {
        PrivateJackServer server("domegauge_app_rejoin", 2, 2);
        ASSERT_TRUE(server.ready());
        serverName = server.name();
        ScopedDefaultServer use(server.name());
        auto app = launch(server.name(), {"--reconnect"});
        ASSERT_TRUE(app->waitForOutput("Morva is Running =1\n", kStartMs)) << app->output() << app->errors();
        ASSERT_TRUE(probe.find(kTitle, kStartMs).has_value()) << app->errors();

        // The walk stays until its server dies under it, as it would on a real machine.
        std::unique_ptr<ChildProcess> walk;
        for (int restart = 0; restart <= 3; ++restart) {
            if (restart > 0) {
                server.kill();
                EXPECT_TRUE(waitForOccurrences(*app, "The JACK server is gone", restart, 2s))
                    << app->output();
                EXPECT_FALSE(app->waitForExit(300).has_value()) << "it ended: " << app->errors();
                walk->waitForExit(5000);
                ASSERT_TRUE(server.restart());
                EXPECT_TRUE(waitForOccurrences(
                    *app, "Rejoined the JACK server as 'peakwatch': restoring 64 connections", restart, 2s))
                    << "not back within 2 s of the server: " << app->output() << app->errors();
            }
            walk = std::make_unique<ChildProcess>(
                restart == 0 ? std::vector<std::string>{DOMEGAUGE_WALK}
                             : std::vector<std::string>{DOMEGAUGE_WALK, "--no-connect"},
                "", std::vector<std::string>{"JACK_DEFAULT_SERVER=" + server.name()});
            JackTestClient observer(jacktest::uniqueClientName("dg_rejoin_observer"), 0, 0);
            ASSERT_TRUE(observer.opened());
            const auto deadline = std::chrono::steady_clock::now() + 5s;
            while (walkConnectionsInPlace(observer.handle()) < 64 &&
                   std::chrono::steady_clock::now() < deadline) {
                std::this_thread::sleep_for(50ms);
            }
            EXPECT_EQ(walkConnectionsInPlace(observer.handle()), 64) << "after restart " << restart;
            // Long enough for the meter to have looked at its connections before the server goes.
            std::this_thread::sleep_for(2 * 250ms);
        }
        walk->signal(SIGTERM);
        walk->waitForExit(5000);
        app->signal(SIGTERM);
        const auto status = app->waitForExit(kStartMs);
        ASSERT_TRUE(status.has_value()) << "still running or killed: " << app->errors();
        EXPECT_EQ(*status, 0) << app->errors();
        // The running line follows the meter: on at start and at each rejoining, off at each
        // loss of the server and at the end.
        std::vector<std::string> runningLines;
        std::istringstream output(app->output());
        for (std::string line; std::getline(output, line);) {
            if (line.rfind("Morva is Running =", 0) == 0) {
                runningLines.push_back(line.substr(line.size() - 1));
            }
        }
        EXPECT_EQ(runningLines, (std::vector<std::string>{"1", "0", "1", "0", "1", "0", "1", "0"}))
            << app->output();
    }
    EXPECT_FALSE(jacktest::inServerTable(serverName)) << "the killed server's place in JACK's table is lost";
}

// --reconnect under names of every length the meter accepts: the probe that asks whether the
// server is back once took the name and "-probe", which beyond 57 bytes JACK refused every time.
class WithReconnectUnderAName : public testing::TestWithParam<std::size_t> {};

TEST_P(WithReconnectUnderAName, ItRejoinsARestartedServer) {
    PrivateJackServer server("domegauge_app_named", 2, 2);
    ASSERT_TRUE(server.ready());
    const std::string name = std::string(GetParam() - 1, 'n') + "e";
    auto app = std::make_unique<ChildProcess>(
        std::vector<std::string>{DOMEGAUGE_APP, "--reconnect", "--no-window", "--web", "127.0.0.1:0",
                                 "--name", name},
        "", std::vector<std::string>{"JACK_DEFAULT_SERVER=" + server.name(), "DISPLAY="});
    ASSERT_TRUE(app->waitForOutput("Morva is Running =1\n", kStartMs)) << app->output() << app->errors();
    server.kill();
    ASSERT_TRUE(app->waitForOutput("The JACK server is gone", 2000)) << app->output();
    ASSERT_TRUE(server.restart());
    EXPECT_TRUE(app->waitForOutput("Rejoined the JACK server as '" + name + "'", 2000))
        << "not back within 2 s of the server: " << app->output() << app->errors();
    app->signal(SIGTERM);
    EXPECT_EQ(app->waitForExit(kStartMs), 0) << app->errors();
}

INSTANTIATE_TEST_SUITE_P(Lengths, WithReconnectUnderAName, testing::Values(1, 9, 57, 58, 59, 62, 63),
                         [](const testing::TestParamInfo<std::size_t>& length) {
                             return std::to_string(length.param) + "Bytes";
                         });

// --reconnect with no server at start: the meter opens in its no-server state and joins the server
// once it is there.
TEST_F(DomeGauge64ServerFaults, WithReconnectItJoinsAServerThatStartsAfterIt) {
    PrivateJackServer server("domegauge_app_late", 2, 2);
    ASSERT_TRUE(server.ready());
    server.kill();
    // --verbose: its address lines say that it has started, before any running line.
    auto app = launch(server.name(), {"--reconnect", "--verbose"});
    ASSERT_TRUE(app->waitForOutput("encAdd[63]=", kStartMs)) << app->output() << app->errors();
    ASSERT_TRUE(probe.find(kTitle, kStartMs).has_value()) << app->errors();
    EXPECT_EQ(app->output().find("Morva is Running"), std::string::npos)
        << "a running line before any server";
    ASSERT_TRUE(server.restart());
    EXPECT_TRUE(app->waitForOutput("Rejoined the JACK server as 'peakwatch'", 2000)) << app->output();
    EXPECT_TRUE(app->waitForOutput("Morva is Running =1\n", 2000)) << app->output();
    ScopedDefaultServer use(server.name());
    JackTestClient observer(jacktest::uniqueClientName("dg_late_observer"), 0, 0);
    EXPECT_EQ(jacktest::ports(observer.handle(), "^peakwatch:").size(), 128u);
    app->signal(SIGTERM);
    EXPECT_EQ(app->waitForExit(kStartMs), 0) << app->errors();
}

} // namespace
