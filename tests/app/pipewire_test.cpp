// The meter on PipeWire's JACK instead of a JACK server: a PipeWire daemon of the test's own, with no
// session manager and no message bus, and every program (this test too) run through pw-jack.
// Before the X11 headers, whose None macro would break it.
#include <gtest/gtest.h>

#include "api/MorvaPolyEngine.h"
#include "audio/jackaudio.h"
#include "processing/MeterTokens.h"

#include "ChildProcess.h"
#include "JackTestClient.h"
#include "WindowProbe.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

constexpr int kChannels = 64;
constexpr int kStartMs = 30000; // generous: sanitizer builds start slowly

bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

// How many of the client's inputs in_N carry exactly domewalk:out_N, as `observer` sees them: one
// that also carries another output, or none, does not count.
int walkInputsOf(jack_client_t* observer, const std::string& client) {
    int inPlace = 0;
    for (int n = 0; n < kChannels; ++n) {
        const auto peers = jacktest::connectionsOf(observer, client + ":in_" + std::to_string(n));
        inPlace += peers == std::vector<std::string>{"domewalk:out_" + std::to_string(n)} ? 1 : 0;
    }
    return inPlace;
}

// A PipeWire daemon in a runtime folder of its own, which the clients this process starts from now
// on find through XDG_RUNTIME_DIR.
class PipeWireDaemon {
public:
    PipeWireDaemon() {
        char folder[] = "/tmp/domegauge-pipewire-XXXXXX";
        if (!mkdtemp(folder)) {
            return;
        }
        fFolder = folder;
        setenv("XDG_RUNTIME_DIR", folder, 1);
        unsetenv("PIPEWIRE_REMOTE");
        fReady = start();
    }
    ~PipeWireDaemon() {
        stop(SIGTERM);
        std::error_code ignored;
        std::filesystem::remove_all(fFolder, ignored);
    }
    PipeWireDaemon(const PipeWireDaemon&) = delete;
    PipeWireDaemon& operator=(const PipeWireDaemon&) = delete;

    bool ready() const { return fReady; }
    std::string errors() { return fDaemon ? fDaemon->errors() : "no runtime folder"; }

    // SIGSTOP and SIGCONT, which leave it where it is.
    void signal(int number) { fDaemon->signal(number); }
    // Ends the daemon with `signal` and waits for its end; its socket goes with it.
    void stop(int signal) {
        if (fDaemon) {
            fDaemon->signal(signal);
            fDaemon->waitForExit(5000);
            fDaemon.reset();
        }
        std::error_code ignored;
        std::filesystem::remove(fFolder / "pipewire-0", ignored);
    }
    // A daemon in the same folder, which is up once its socket is there.
    bool start() {
        // Without a bus the daemon skips what needs one; an empty DISPLAY keeps the bus library
        // from starting one on the X display.
        fDaemon =
            std::make_unique<ChildProcess>(std::vector<std::string>{PIPEWIRE}, "",
                                           std::vector<std::string>{"DISPLAY=", "DBUS_SESSION_BUS_ADDRESS="});
        const auto socket = fFolder / "pipewire-0";
        // It is up in well under a second (about 0.06 s here), with nothing to find on the machine.
        return waitFor([&] { return std::filesystem::exists(socket); }, 1000ms);
    }

private:
    std::filesystem::path fFolder;
    std::unique_ptr<ChildProcess> fDaemon;
    bool fReady = false;
};

class OnPipeWire : public testing::Test {
public:
    // The application from the folder that holds images/; leak check off as in the display tests.
    static std::unique_ptr<ChildProcess> launch(std::vector<std::string> arguments = {}) {
        arguments.insert(arguments.begin(), DOMEGAUGE_APP);
        return std::make_unique<ChildProcess>(arguments,
                                              std::filesystem::path(IMAGES_DIR).parent_path().string(),
                                              std::vector<std::string>{"ASAN_OPTIONS=detect_leaks=0"});
    }

protected:
    void SetUp() override {
        ASSERT_TRUE(fDaemon.ready()) << "the PipeWire daemon did not start: " << fDaemon.errors();
        ASSERT_TRUE(fObserver.opened());
    }

    std::vector<std::string> portsOf(const std::string& client) {
        return jacktest::ports(fObserver.handle(), ("^" + client + ":").c_str());
    }
    int walkInputsOf(const std::string& client) { return ::walkInputsOf(fObserver.handle(), client); }

    PipeWireDaemon fDaemon;
    JackTestClient fObserver{"dg_pw_observer", 0, kChannels};
    WindowProbe fProbe;
};

TEST_F(OnPipeWire, TheMeterHasItsPortsAndReadsAToneOnEveryInput) {
    MorvaPolyEngine meter(nullptr, new jackaudio(false));
    ASSERT_TRUE(meter.start());
    EXPECT_EQ(jacktest::ports(fObserver.handle(), "^peakwatch:in_").size(), 64u);
    EXPECT_EQ(jacktest::ports(fObserver.handle(), "^peakwatch:out_").size(), 64u);
    ASSERT_TRUE(fObserver.activate());
    for (int n = 0; n < kChannels; ++n) {
        fObserver.playTone(n, 0.5f);
        ASSERT_TRUE(jacktest::connect(fObserver.outputName(n), "peakwatch:in_" + std::to_string(n)));
    }
    // A sine of amplitude 0.5 peaks at -6.02 dB.
    const auto level = [&](int n) {
        return meter.getParamValue(("/Meter/" + std::to_string(n) + "/" + kMeterTokens[n]).c_str());
    };
    for (int n = 0; n < kChannels; ++n) {
        EXPECT_TRUE(waitFor([&] { return std::abs(level(n) + 6.03f) < 0.05f; }, 3000ms))
            << "channel " << n << " reads " << level(n) << " dB";
    }
}

struct StopWay {
    const char* name;
    std::function<void(WindowProbe&, Window, ChildProcess&)> stop;
};

void PrintTo(const StopWay& way, std::ostream* out) {
    *out << way.name;
}

class OnPipeWireStopped : public OnPipeWire, public testing::WithParamInterface<StopWay> {};

TEST_P(OnPipeWireStopped, TheApplicationTakesTheWalkAndLeavesNoPortBehind) {
    auto app = launch();
    ASSERT_TRUE(app->waitForOutput("Morva is Running =1\n", kStartMs)) << app->output() << app->errors();
    const auto window = fProbe.find("domeGauge64", kStartMs);
    ASSERT_TRUE(window.has_value()) << app->errors();
    // Printed when the client starts, as under a JACK server, though PipeWire reports no size then.
    EXPECT_TRUE(std::regex_search(app->output(), std::regex("The buffer size is now [0-9]+/sec\n")))
        << app->output();
    ChildProcess walk({DOMEGAUGE_WALK});
    EXPECT_TRUE(waitFor([&] { return walkInputsOf("peakwatch") == kChannels; }, 5000ms))
        << walkInputsOf("peakwatch") << " of the walk's connections are in place";

    GetParam().stop(fProbe, *window, *app);
    const auto status = app->waitForExit(kStartMs);
    ASSERT_TRUE(status.has_value()) << "still running or killed: " << app->errors();
    EXPECT_EQ(*status, 0) << app->errors();
    EXPECT_TRUE(waitFor([&] { return portsOf("peakwatch").empty(); }, 2000ms))
        << portsOf("peakwatch").size() << " ports left behind";
    walk.signal(SIGTERM);
    EXPECT_EQ(walk.waitForExit(5000), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Stops, OnPipeWireStopped,
    testing::Values(StopWay{"closed", [](WindowProbe& probe, Window window,
                                         ChildProcess&) { ASSERT_TRUE(probe.requestClose(window)); }},
                    StopWay{"ctrl_c", [](WindowProbe&, Window, ChildProcess& app) { app.signal(SIGINT); }}),
    [](const testing::TestParamInfo<StopWay>& way) { return way.param.name; });

// PipeWire lets a second client named peakwatch keep that name in its own eyes while everyone else
// sees it under another; the meter must go by the name the others see.
TEST_F(OnPipeWire, ASecondMeterGoesByTheNameOthersSeeAndConnectsIntoItself) {
    ChildProcess walk({DOMEGAUGE_WALK, "--no-connect"});
    ASSERT_TRUE(waitFor([&] { return portsOf("domewalk").size() == kChannels; }, 5000ms));
    auto first = launch({"--server", "elsewhere"});
    ASSERT_TRUE(first->waitForOutput("Morva is Running =1\n", kStartMs))
        << first->output() << first->errors();
    EXPECT_NE(first->errors().find("--server is ignored under PipeWire"), std::string::npos)
        << first->errors();
    ASSERT_TRUE(fProbe.find("domeGauge64", kStartMs).has_value());

    auto second = launch({"--connect", "domewalk:out_.*"});
    ASSERT_TRUE(second->waitForOutput("Morva is Running =1\n", kStartMs))
        << second->output() << second->errors();
    std::smatch taken;
    const std::string output = second->output();
    ASSERT_TRUE(std::regex_search(
        output, taken, std::regex("The JACK client name 'peakwatch' is taken: this meter runs as '([^']+)'")))
        << output;
    const std::string name = taken[1];
    EXPECT_EQ(portsOf(name).size(), 128u) << name << " is not the name the others see";
    EXPECT_TRUE(fProbe.find("domeGauge64 (" + name + ")", kStartMs).has_value());
    EXPECT_TRUE(second->waitForOutput(
        "connected 64 ports matching 'domewalk:out_.*' to " + name + ":in_0..in_63", 5000))
        << second->output();
    EXPECT_TRUE(waitFor([&] { return walkInputsOf(name) == kChannels; }, 3000ms))
        << walkInputsOf(name) << " of the walk's outputs reach the second meter";
    EXPECT_EQ(walkInputsOf("peakwatch"), 0) << "the second meter's --connect went into the first";

    for (auto* app : {second.get(), first.get()}) {
        app->signal(SIGTERM);
        EXPECT_EQ(app->waitForExit(kStartMs), 0) << app->errors();
    }
    walk.signal(SIGTERM);
    walk.waitForExit(5000);
}

// PipeWire's library never tells a client that its daemon ended: the meter must notice by itself,
// say so, and rejoin with its connections once a daemon is back, whichever way the last one ended.
class OnPipeWireRestarted : public testing::TestWithParam<int> {};

TEST_P(OnPipeWireRestarted, AReconnectingMeterSaysTheServerIsGoneAndRejoinsWithItsConnections) {
    PipeWireDaemon daemon;
    ASSERT_TRUE(daemon.ready()) << daemon.errors();
    auto walk = std::make_unique<ChildProcess>(std::vector<std::string>{DOMEGAUGE_WALK, "--no-connect"});
    auto meter =
        OnPipeWire::launch({"--no-window", "--web", "0", "--reconnect", "--connect", "domewalk:out_.*"});
    ASSERT_TRUE(meter->waitForOutput("connected 64 ports matching", kStartMs))
        << meter->output() << meter->errors();
    // A server that runs is never taken for gone, though this process asks nothing of it.
    std::this_thread::sleep_for(2500ms);
    EXPECT_EQ(meter->output().find("server is gone"), std::string::npos) << meter->output();

    daemon.stop(GetParam());
    walk.reset();
    EXPECT_TRUE(meter->waitForOutput("The JACK server is gone: waiting for it to come back\n", 5000))
        << meter->output() << meter->errors();
    ASSERT_TRUE(daemon.start()) << daemon.errors();
    walk = std::make_unique<ChildProcess>(std::vector<std::string>{DOMEGAUGE_WALK, "--no-connect"});
    EXPECT_TRUE(
        meter->waitForOutput("Rejoined the JACK server as 'peakwatch': restoring 64 connections", 10000))
        << meter->output() << meter->errors();
    {
        JackTestClient observer("dg_pw_observer", 0, 0);
        ASSERT_TRUE(observer.opened());
        const auto walkInputs = [&] { return walkInputsOf(observer.handle(), "peakwatch"); };
        EXPECT_TRUE(waitFor([&] { return walkInputs() == kChannels; }, 5000ms))
            << walkInputs() << " of the walk's connections are back";
    }
    meter->signal(SIGTERM);
    EXPECT_EQ(meter->waitForExit(kStartMs), 0) << meter->errors();
}

INSTANTIATE_TEST_SUITE_P(Ends, OnPipeWireRestarted, testing::Values(SIGTERM, SIGKILL),
                         [](const testing::TestParamInfo<int>& end) {
                             return end.param == SIGKILL ? "killed" : "terminated";
                         });

// A daemon that is stopped (SIGSTOP, as a debugger or a suspended session stops it) runs no cycles
// and answers nobody, and yet is there: the meter goes on, is not taken for gone, and carries on
// once the daemon does.
TEST(OnPipeWireStoppedDaemon, IsNotTakenForGoneNorStopsTheMetersLoop) {
    PipeWireDaemon daemon;
    ASSERT_TRUE(daemon.ready()) << daemon.errors();
    auto meter = OnPipeWire::launch({"--no-window", "--web", "0", "--reconnect"});
    ASSERT_TRUE(meter->waitForOutput("web view: http://127.0.0.1:", kStartMs)) << meter->output();
    const std::string output = meter->output();
    const std::size_t at = output.find("http://127.0.0.1:");
    const std::string url = output.substr(at, output.find('\n', at) - at) + "levels.json";

    daemon.signal(SIGSTOP);
    // Past the second after which the meter asks whether the server answers, and the second after
    // which a reading loop that published nothing is reported as not running.
    std::this_thread::sleep_for(3000ms);
    ChildProcess fetch({CURL_PROGRAM, "-s", "--max-time", "5", url});
    ASSERT_EQ(fetch.waitForExit(10000), 0);
    const std::string levels = fetch.output();
    daemon.signal(SIGCONT);
    std::smatch age;
    ASSERT_TRUE(std::regex_search(levels, age, std::regex("\"age\":([0-9.]+)"))) << levels;
    EXPECT_LT(std::stod(age[1]), 1.0) << "the meter's loop waited on the stopped daemon: " << levels;
    EXPECT_NE(levels.find("\"running\":true"), std::string::npos) << levels;

    std::this_thread::sleep_for(1500ms);
    EXPECT_EQ(meter->output().find("server is gone"), std::string::npos) << meter->output();
    meter->signal(SIGTERM);
    EXPECT_EQ(meter->waitForExit(kStartMs), 0) << meter->errors();
}

// Two meters under the same name: PipeWire shows the second to others under another name while its
// library names the second's own ports as the first's, and tells it none of its own connections.
// After a restart each must rejoin with its own connections, whichever of them gets the name first,
// and when another client holds the name by then (with ports named as the first meter's were), so
// that both come back renamed.
class OnPipeWireRestartedUnderTwoMeters : public testing::TestWithParam<bool> {};

TEST_P(OnPipeWireRestartedUnderTwoMeters, EachRejoinsWithItsOwnConnections) {
    const bool nameHeld = GetParam();
    PipeWireDaemon daemon;
    ASSERT_TRUE(daemon.ready()) << daemon.errors();
    auto walk = std::make_unique<ChildProcess>(std::vector<std::string>{DOMEGAUGE_WALK, "--no-connect"});
    const std::vector<std::string> options{"--no-window", "--web",     "0",
                                           "--reconnect", "--connect", "domewalk:out_.*"};
    std::vector<std::unique_ptr<ChildProcess>> meters;
    for (int m = 0; m < 2; ++m) {
        meters.push_back(OnPipeWire::launch(options));
        ASSERT_TRUE(meters.back()->waitForOutput("connected 64 ports matching", kStartMs))
            << meters.back()->output() << meters.back()->errors();
    }
    // What each meter remembers is looked at every quarter of a second.
    std::this_thread::sleep_for(1000ms);

    daemon.stop(SIGKILL);
    walk.reset();
    for (auto& meter : meters) {
        EXPECT_TRUE(meter->waitForOutput("The JACK server is gone", 5000)) << meter->output();
    }
    std::unique_ptr<JackTestClient> holder;
    if (nameHeld) {
        // Held still, the meters cannot take the name before the holder has it.
        for (auto& meter : meters) {
            meter->signal(SIGSTOP);
        }
        ASSERT_TRUE(daemon.start()) << daemon.errors();
        holder = std::make_unique<JackTestClient>("peakwatch", kChannels, 0);
        ASSERT_TRUE(holder->opened() && holder->activate());
        for (auto& meter : meters) {
            meter->signal(SIGCONT);
        }
    } else {
        ASSERT_TRUE(daemon.start()) << daemon.errors();
    }
    walk = std::make_unique<ChildProcess>(std::vector<std::string>{DOMEGAUGE_WALK, "--no-connect"});
    std::vector<std::string> names;
    for (auto& meter : meters) {
        ASSERT_TRUE(meter->waitForOutput("Rejoined the JACK server as '", 10000)) << meter->output();
        std::smatch rejoined;
        const std::string output = meter->output();
        ASSERT_TRUE(std::regex_search(
            output, rejoined,
            std::regex("Rejoined the JACK server as '([^']+)': restoring (\\d+) connections")))
            << output;
        EXPECT_EQ(rejoined[2].str(), "64") << output;
        names.push_back(rejoined[1]);
    }
    EXPECT_NE(names[0], names[1]);
    JackTestClient observer("dg_pw_observer", 0, 0);
    ASSERT_TRUE(observer.opened());
    for (const std::string& name : names) {
        const auto walkInputs = [&] { return walkInputsOf(observer.handle(), name); };
        EXPECT_TRUE(waitFor([&] { return walkInputs() == kChannels; }, 5000ms))
            << walkInputs() << " of the walk's connections reach " << name;
    }
    if (holder) {
        EXPECT_EQ(std::count(names.begin(), names.end(), "peakwatch"), 0);
        int reached = 0;
        for (int n = 0; n < kChannels; ++n) {
            reached += jacktest::connectionsOf(observer.handle(), holder->inputName(n)).empty() ? 0 : 1;
        }
        EXPECT_EQ(reached, 0) << "connections went to the client that holds the name";
    }
    for (auto& meter : meters) {
        meter->signal(SIGTERM);
        EXPECT_EQ(meter->waitForExit(kStartMs), 0) << meter->errors();
    }
}

INSTANTIATE_TEST_SUITE_P(Names, OnPipeWireRestartedUnderTwoMeters, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& held) {
                             return held.param ? "name_held_by_another" : "name_free";
                         });

} // namespace
