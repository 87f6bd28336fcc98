// Audio from another machine, all 64 channels: a second JACK server (the rendering machine) plays
// the speaker walk into a network transport over the loopback, and the meter on the first server
// must read every burst on its own input, with neither server losing a cycle.
#include "api/MorvaPolyEngine.h"
#include "audio/jackaudio.h"
#include "processing/MeterTokens.h"

#include "ChildProcess.h"
#include "JackTestClient.h"
#include "JackTestServer.h"

#include <gtest/gtest.h>
#include <jack/intclient.h>
#include <jack/jack.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kChannels = 64;
constexpr auto kWatched = std::chrono::seconds(30);
// The walk's bursts peak at -12 dBFS; the meter falls 80 dB/s, so a burst that ended drops below
// this within 0.17 s, less than the next burst lasts.
constexpr float kLoudDb = -25.0f;
constexpr const char* kBurstSeconds = "0.25";

std::string meterAddress(int channel) {
    return "/Meter/" + std::to_string(channel) + "/" + kMeterTokens[channel];
}

// A UDP port on the loopback that nothing uses at this moment.
int freeUdpPort() {
    const int sock = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    const bool bound = bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                       getsockname(sock, reinterpret_cast<sockaddr*>(&address), &length) == 0;
    close(sock);
    return bound ? ntohs(address.sin_port) : 0;
}

bool waitFor(const std::function<bool()>& condition, int timeoutMs) {
    const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!condition()) {
        if (Clock::now() > end) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// A program the test started, asked to end when the test is done with it: one ended by a signal it
// cannot catch would keep its place in JACK's tables.
void endByRequest(ChildProcess& process) {
    if (process.started()) {
        process.signal(SIGTERM);
        process.waitForExit(5000);
    }
}

// The xruns a server reports from some moment on, counted by a client of its own.
class XrunWatch {
public:
    XrunWatch(const std::string& server, const std::string& clientName)
        : fWatch({TEST_XRUN_WATCH, clientName}, "", {"JACK_DEFAULT_SERVER=" + server}) {}
    ~XrunWatch() { endByRequest(fWatch); }
    bool ready() { return fWatch.waitForOutput("ready\n", 5000); }
    void startCounting() { fFrom = count(); }
    long counted() { return count() - fFrom; }

private:
    long count() {
        const std::string& output = fWatch.output();
        long xruns = 0;
        for (std::size_t at = output.find("xrun\n"); at != std::string::npos;
             at = output.find("xrun\n", at + 1)) {
            ++xruns;
        }
        return xruns;
    }
    ChildProcess fWatch;
    long fFrom = 0;
};

// The rendering machine's end of a transport and the meter's: each set up and stopped in the
// order that holds with 64 channels.
class NetworkLink {
public:
    virtual ~NetworkLink() = default;
    virtual bool ready() = 0;
    virtual std::string problem() = 0;
    virtual std::string rendererServer() const = 0;
    // The renderer's ports the walk plays into (a pattern, channel N into the N-th match), and
    // where channel N appears on the meter's server.
    virtual std::string rendererSinks() const = 0;
    virtual std::string meterSource(int channel) const = 0;
    // The transport's own processes, for what they cost.
    virtual std::vector<std::pair<std::string, pid_t>> processes() const = 0;
};

// JACK's own transport: the meter's server loads the network manager, the renderer's server runs
// on the network driver. Packets of 9000 bytes: with 1500 (and 3000) the manager crashes once some
// 41 channels are connected at both ends.
class NetJackLink : public NetworkLink {
public:
    NetJackLink(const PrivateJackServer& meterServer, int port)
        : fControl(jack_client_open("dg_netcontrol", JackNoStartServer, nullptr)),
          fMeterPid(meterServer.pid()) {
        if (!fControl) {
            return;
        }
        jack_status_t status{};
        const std::string init = "-p " + std::to_string(port);
        fManager = jack_internal_client_load(fControl, "netmanager",
                                             static_cast<jack_options_t>(JackLoadName | JackLoadInit),
                                             &status, "netmanager", init.c_str());
        fManagerLoaded = (status & JackFailure) == 0;
        if (!fManagerLoaded) {
            return;
        }
        fRenderer = std::make_unique<ChildProcess>(std::vector<std::string>{
            JACKD, "-R", "-n", fRendererServer, "-d", "net", "-a", "127.0.0.1", "-p", std::to_string(port),
            "-n", "renderer", "-C", "0", "-P", std::to_string(kChannels), "-M", "9000"});
    }
    // The manager goes before the renderer stops: a master whose slave leaves under it aborts.
    ~NetJackLink() override {
        if (fManagerLoaded) {
            jack_internal_client_unload(fControl, fManager);
        }
        if (fRenderer) {
            endByRequest(*fRenderer);
        }
        if (fControl) {
            jack_client_close(fControl);
        }
    }
    bool ready() override {
        return fRenderer && fRenderer->started() &&
               waitFor([&] { return !jacktest::ports(fControl, meterSource(kChannels - 1).c_str()).empty(); },
                       15000);
    }
    std::string problem() override {
        return !fManagerLoaded ? "netmanager did not load"
                               : "the rendering server did not join\n" + fRenderer->errors();
    }
    std::string rendererServer() const override { return fRendererServer; }
    std::string rendererSinks() const override { return "system:playback_.*"; }
    std::string meterSource(int channel) const override {
        return "renderer:from_slave_" + std::to_string(channel + 1);
    }
    std::vector<std::pair<std::string, pid_t>> processes() const override {
        return {{"meter's jackd with netmanager", fMeterPid}, {"renderer's jackd -d net", fRenderer->pid()}};
    }

private:
    jack_client_t* fControl;
    pid_t fMeterPid;
    jack_intclient_t fManager = 0;
    bool fManagerLoaded = false;
    std::string fRendererServer = jacktest::uniqueServerName("dg_net_renderer");
    std::unique_ptr<ChildProcess> fRenderer;
};

// zita-njbridge: a sender on the renderer's server, a receiver (which resamples between the two
// clocks) on the meter's. The meter's client is started only once the receiver is receiving.
class ZitaLink : public NetworkLink {
public:
    ZitaLink(const PrivateJackServer& meterServer, int port)
        : fRendererServer("dg_zita_renderer", 2, 2, {.realtime = true}),
          fSender({ZITA_J2N, "--jserv", fRendererServer.name(), "--chan", std::to_string(kChannels),
                   "127.0.0.1", std::to_string(port)}),
          // Its standard output is a pipe here: line buffering lets its state be read as it comes.
          fReceiver({STDBUF, "-oL", ZITA_N2J, "--jserv", meterServer.name(), "--chan", "1-64", "127.0.0.1",
                     std::to_string(port)}) {}
    ~ZitaLink() override {
        endByRequest(fReceiver);
        endByRequest(fSender);
    }
    bool ready() override {
        return fRendererServer.ready() && fSender.started() && fReceiver.waitForOutput("Receiving.", 15000);
    }
    std::string problem() override {
        return "the receiver did not start receiving\n" + fReceiver.output() + fReceiver.errors() +
               fSender.errors();
    }
    std::string rendererServer() const override { return fRendererServer.name(); }
    std::string rendererSinks() const override { return "zita-j2n:in_.*"; }
    std::string meterSource(int channel) const override {
        return "zita-n2j:out_" + std::to_string(channel + 1);
    }
    std::vector<std::pair<std::string, pid_t>> processes() const override {
        return {{"zita-j2n", fSender.pid()}, {"zita-n2j", fReceiver.pid()}};
    }

private:
    PrivateJackServer fRendererServer;
    ChildProcess fSender;
    ChildProcess fReceiver;
};

struct Transport {
    const char* name;
    // The meter's server's period. JACK's transport runs the renderer in step with it, every cycle
    // waiting for the renderer's packets: a longer period leaves room for a machine under load.
    int period;
    std::function<std::unique_ptr<NetworkLink>(const PrivateJackServer&, int)> make;
};

void PrintTo(const Transport& transport, std::ostream* out) {
    *out << transport.name;
}

const std::array kTransports = {
    Transport{"netjack2", 1024,
              [](const PrivateJackServer& s, int port) -> std::unique_ptr<NetworkLink> {
                  return std::make_unique<NetJackLink>(s, port);
              }},
    Transport{"zita_njbridge", 256,
              [](const PrivateJackServer& s, int port) -> std::unique_ptr<NetworkLink> {
                  return std::make_unique<ZitaLink>(s, port);
              }},
};

// What the meter showed over the watched time: each channel's highest level, and the moments at
// which the loud channels were not one burst and the fall of the one before it.
struct WalkSeen {
    std::array<float, kChannels> highest;
    std::vector<std::string> strays;
};

WalkSeen watchWalk(const MorvaPolyEngine& meter) {
    WalkSeen seen;
    seen.highest.fill(-100.0f);
    std::array<int, kChannels> index{};
    for (int n = 0; n < kChannels; ++n) {
        const std::string address = meterAddress(n);
        for (int i = 0; i < meter.getParamsCount(); ++i) {
            if (address == meter.getParamAddress(i)) {
                index[n] = i;
            }
        }
    }
    const auto end = Clock::now() + kWatched;
    while (Clock::now() < end) {
        std::vector<int> loud;
        for (int n = 0; n < kChannels; ++n) {
            const float level = meter.getParamValue(index[n]);
            seen.highest[n] = std::max(seen.highest[n], level);
            if (level > kLoudDb) {
                loud.push_back(n);
            }
        }
        // The walk goes 0, 1, ..., 63, 0: at most a channel and the one after it are loud at once.
        const bool oneBurst =
            loud.size() <= 1 ||
            (loud.size() == 2 && (loud[1] == loud[0] + 1 || (loud[0] == 0 && loud[1] == kChannels - 1)));
        if (!oneBurst && seen.strays.size() < 10) {
            std::string channels;
            for (const int n : loud) {
                channels += " " + std::to_string(n);
            }
            seen.strays.push_back(channels);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return seen;
}

class SixtyFourChannelsOverTheNetwork : public testing::TestWithParam<Transport> {};

TEST_P(SixtyFourChannelsOverTheNetwork, EveryBurstOfTheWalkArrivesOnItsOwnInputWithoutAnXrun) {
    PrivateJackServer meterServer("dg_net_meter", 2, 2, {.period = GetParam().period, .realtime = true});
    ASSERT_TRUE(meterServer.ready());
    const ScopedDefaultServer useMeterServer(meterServer.name());
    const int port = freeUdpPort();
    ASSERT_NE(port, 0);

    const std::unique_ptr<NetworkLink> link = GetParam().make(meterServer, port);
    ASSERT_TRUE(link->ready()) << link->problem();

    MorvaPolyEngine meter(nullptr, new jackaudio(false));
    ASSERT_TRUE(meter.start());
    for (int n = 0; n < kChannels; ++n) {
        ASSERT_TRUE(jacktest::connect(link->meterSource(n), "peakwatch:in_" + std::to_string(n)));
    }

    ChildProcess walk({DOMEGAUGE_WALK, "--server", link->rendererServer(), "--ports", link->rendererSinks(),
                       "--burst", kBurstSeconds});
    ASSERT_TRUE(walk.waitForOutput("connected domewalk:out_0..out_63 to ", 10000))
        << walk.output() << walk.errors();

    XrunWatch meterXruns(meterServer.name(), "dg_xruns_meter");
    XrunWatch rendererXruns(link->rendererServer(), "dg_xruns_renderer");
    ASSERT_TRUE(meterXruns.ready());
    ASSERT_TRUE(rendererXruns.ready());
    // Connecting and activating clients may cost a cycle or two; the watched time starts after.
    std::this_thread::sleep_for(std::chrono::seconds(2));
    meterXruns.startCounting();
    rendererXruns.startCounting();
    const auto processes = link->processes();
    std::vector<std::chrono::duration<double>> cpuBefore;
    for (const auto& [name, pid] : processes) {
        cpuBefore.push_back(cpuTimeOf(pid));
    }

    const WalkSeen seen = watchWalk(meter);

    for (std::size_t i = 0; i < cpuBefore.size(); ++i) {
        const auto& [name, pid] = processes[i];
        std::cout << name << ": " << 100.0 * (cpuTimeOf(pid) - cpuBefore[i]).count() / kWatched.count()
                  << "% of a core\n";
    }
    for (int n = 0; n < kChannels; ++n) {
        EXPECT_GT(seen.highest[n], -18.0f) << "channel " << n << "'s burst never reached its meter";
    }
    for (const std::string& channels : seen.strays) {
        ADD_FAILURE() << "loud at once, not one burst:" << channels;
    }
    EXPECT_EQ(meterXruns.counted(), 0) << "xruns on the meter's server";
    EXPECT_EQ(rendererXruns.counted(), 0) << "xruns on the rendering server";
    endByRequest(walk);
}

INSTANTIATE_TEST_SUITE_P(Transports, SixtyFourChannelsOverTheNetwork, testing::ValuesIn(kTransports),
                         [](const testing::TestParamInfo<Transport>& transport) {
                             return transport.param.name;
                         });

} // namespace
