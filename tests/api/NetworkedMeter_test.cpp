// Audio from another machine through JACK's own network transport: a second server, driven over
// the loopback by the meter's server, plays noise that the meter reads on the first.
#include "api/MorvaPolyEngine.h"
#include "audio/jackaudio.h"
#include "processing/MeterTokens.h"

#include "ChildProcess.h"
#include "JackTestClient.h"
#include "JackTestServer.h"

#include <gtest/gtest.h>
#include <jack/intclient.h>
#include <jack/jack.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

constexpr const char* kRenderer = "renderer";

std::string meterAddress(int channel) {
    return "/Meter/" + std::to_string(channel) + "/" + kMeterTokens[channel];
}

// A port of its own for each run, so that two runs on one machine never meet.
int udpPort() {
    std::random_device device;
    return std::uniform_int_distribution<int>(20000, 29999)(device);
}

// Runs its action when the test leaves the scope, also when it stops early.
class OnExit {
public:
    explicit OnExit(std::function<void()> action) : fAction(std::move(action)) {}
    ~OnExit() { fAction(); }
    OnExit(const OnExit&) = delete;
    OnExit& operator=(const OnExit&) = delete;

private:
    std::function<void()> fAction;
};

// A server ended by a signal it cannot catch keeps its place in JACK's table of eight servers, so
// the programs the test starts are always asked to end.
void endByRequest(ChildProcess& process) {
    process.signal(SIGTERM);
    process.waitForExit(5000);
}

bool waitFor(const auto& condition, int timeoutMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

TEST(NetworkedServers, SoundFromTheRenderingServerIsReadByTheMeter) {
    PrivateJackServer meterServer("dg_net_meter", 2, 2);
    ASSERT_TRUE(meterServer.ready());
    ScopedDefaultServer useMeterServer(meterServer.name());
    const std::string port = std::to_string(udpPort());

    // The meter's side: the network manager, loaded into its server.
    const std::unique_ptr<jack_client_t, decltype(&jack_client_close)> control(
        jack_client_open("netcontrol", JackNoStartServer, nullptr), jack_client_close);
    ASSERT_NE(control, nullptr);
    jack_status_t status{};
    const std::string init = "-p " + port;
    const jack_intclient_t manager = jack_internal_client_load(
        control.get(), "netmanager", static_cast<jack_options_t>(JackLoadName | JackLoadInit), &status,
        "netmanager", init.c_str());
    ASSERT_EQ(status & JackFailure, 0) << "netmanager did not load";
    // Unloaded before the server ends, which otherwise waits for it for many seconds.
    const OnExit unloadManager([&] { jack_internal_client_unload(control.get(), manager); });

    // The rendering side: a server whose driver is the network, joined to the master by address.
    const std::string rendererServer = jacktest::uniqueServerName("dg_net_renderer");
    ChildProcess renderer({JACKD, "-r", "-n", rendererServer, "-d", "net", "-a", "127.0.0.1", "-p", port,
                           "-n", kRenderer, "-C", "2", "-P", "2"});
    ASSERT_TRUE(renderer.started());
    const OnExit endRenderer([&] { endByRequest(renderer); });
    const std::string fromRenderer = std::string(kRenderer) + ":from_slave_1";
    ASSERT_TRUE(waitFor([&] { return !jacktest::ports(control.get(), fromRenderer.c_str()).empty(); }, 15000))
        << "the rendering server did not join\n"
        << renderer.errors();

    MorvaPolyEngine meter(nullptr, new jackaudio(false));
    ASSERT_TRUE(meter.start());
    ASSERT_TRUE(jacktest::connect(fromRenderer, "peakwatch:in_0"));

    // One process talks to one JACK server: whatever plays on the rendering server runs apart.
    const std::vector<std::string> onRenderer = {"JACK_DEFAULT_SERVER=" + rendererServer};
    ChildProcess noise({DOMEGAUGE_WALK, "--channel", "0", "--level", "-6", "--no-connect"}, "", onRenderer);
    ASSERT_TRUE(noise.started());
    const OnExit endNoise([&] { endByRequest(noise); });
    const auto joined = [&] {
        ChildProcess connect({JACK_CONNECT, "domewalk:out_0", "system:playback_1"}, "", onRenderer);
        return connect.waitForExit(5000) == 0;
    };
    ASSERT_TRUE(waitFor(joined, 5000)) << "the noise could not be connected on the rendering server";

    // Noise peaking at -6 dBFS reads within a few dB of it (the meter falls between the peaks); an
    // input that nothing feeds settles at the floor (the transport may pass one short burst to all
    // inputs while the two servers settle).
    const auto level = [&](int channel) { return meter.getParamValue(meterAddress(channel).c_str()); };
    EXPECT_TRUE(waitFor([&] { return level(0) > -12.0f && level(0) < -5.5f; }, 10000))
        << "the meter reads " << level(0) << " dB";
    EXPECT_TRUE(waitFor([&] { return level(1) == -70.0f; }, 3000))
        << "an input without a source reads " << level(1);
    EXPECT_GT(level(0), -12.0f);
}

} // namespace
