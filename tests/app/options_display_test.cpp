// The command-line options as a user meets them: on the real JACK server, in real pixels.
#include "dome/LevelBands.h"
#include "dome/MeterLayout.h"

#include "AppUnderTest.h"
#include "ChildProcess.h"
#include "JackTestClient.h"

#include <SFML/Graphics/Image.hpp>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Options = AppUnderTest;

TEST_F(Options, NameAndServerGiveThatClientWithItsPortsOnThatServer) {
    const std::string server = std::getenv("JACK_DEFAULT_SERVER");
    JackTestClient watcher("dg_watcher", 0, 0);
    // The default server names none that runs: only --server leads to the real one.
    auto app = launch({"--name", "dg_named", "--server=" + server},
                      {"JACK_DEFAULT_SERVER=domegauge_absent_" + std::to_string(getpid())});
    ASSERT_TRUE(app->waitForOutput("Morva is Running =", kStartMs)) << app->output() << app->errors();
    EXPECT_EQ(ownLines(app->output()).front(), "Morva is Running =1") << app->errors();
    const Window window = waitForWindow(*app, "domeGauge64 (dg_named)");
    ASSERT_NE(window, 0u);
    std::vector<std::string> expected;
    for (const char* direction : {"in_", "out_"}) {
        for (int n = 0; n < 64; ++n) {
            expected.push_back("dg_named:" + std::string(direction) + std::to_string(n));
        }
    }
    auto ports = jacktest::ports(watcher.handle(), "^dg_named:");
    std::sort(ports.begin(), ports.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(ports, expected);
    EXPECT_TRUE(jacktest::ports(watcher.handle(), "^peakwatch:").empty());
    EXPECT_EQ(app->output().find("is taken"), std::string::npos) << "the name was free";
    closeAndExpectCleanEnd(*app, window);
}

struct ConnectCase {
    std::string pattern;
    std::vector<std::string> sources; // connected to in_0, in_1, ... in this order
    std::string line;
};

void PrintTo(const ConnectCase& c, std::ostream* os) {
    *os << c.pattern;
}

class Connect : public AppUnderTest, public testing::WithParamInterface<ConnectCase> {};

// Matching output ports go to in_0, in_1, ... in the server's order (dg_src's ports were registered
// before dg_other's); the meter's own outputs never match, and nothing else is connected.
TEST_P(Connect, ConnectsExactlyTheMatchingOutputsInOrder) {
    JackTestClient first("dg_src", 0, 4);
    JackTestClient second("dg_other", 0, 2);
    ASSERT_TRUE(first.activate() && second.activate());
    auto app = launch({"--connect", GetParam().pattern});
    ASSERT_TRUE(app->waitForOutput(GetParam().line + "\n", kStartMs)) << app->output() << app->errors();
    const Window window = waitForWindow(*app);
    ASSERT_NE(window, 0u);
    for (int n = 0; n < 64; ++n) {
        const auto peers = jacktest::connectionsOf(first.handle(), "peakwatch:in_" + std::to_string(n));
        if (n < static_cast<int>(GetParam().sources.size())) {
            EXPECT_EQ(peers, std::vector<std::string>{GetParam().sources[n]}) << "in_" << n;
        } else {
            EXPECT_TRUE(peers.empty()) << "in_" << n << " is connected to " << peers.front();
        }
    }
    closeAndExpectCleanEnd(*app, window);
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, Connect,
    testing::Values(ConnectCase{"dg_src:out_[13]$",
                                {"dg_src:out_1", "dg_src:out_3"},
                                "connected 2 ports matching 'dg_src:out_[13]$' to peakwatch:in_0..in_1"},
                    ConnectCase{"out_1$",
                                {"dg_src:out_1", "dg_other:out_1"},
                                "connected 2 ports matching 'out_1$' to peakwatch:in_0..in_1"},
                    ConnectCase{"^dg_other:",
                                {"dg_other:out_0", "dg_other:out_1"},
                                "connected 2 ports matching '^dg_other:' to peakwatch:in_0..in_1"},
                    ConnectCase{
                        "no_such_client:", {}, "--connect: no output port matches 'no_such_client:'"}));

// The patching client's name is cut to fit: a meter with the longest name still gets its inputs.
TEST_F(Options, ConnectWorksUnderTheLongestClientName) {
    const std::string name(63, 'm');
    JackTestClient source("dg_src", 0, 2);
    ASSERT_TRUE(source.activate());
    auto app = launch({"--name", name, "--connect", "^dg_src:"});
    const std::string line = "connected 2 ports matching '^dg_src:' to " + name + ":in_0..in_1\n";
    ASSERT_TRUE(app->waitForOutput(line, kStartMs)) << app->output() << app->errors();
    EXPECT_EQ(jacktest::connectionsOf(source.handle(), name + ":in_1"),
              std::vector<std::string>{"dg_src:out_1"});
    const Window window = waitForWindow(*app, "domeGauge64 (" + name + ")");
    ASSERT_NE(window, 0u);
    closeAndExpectCleanEnd(*app, window);
}

struct StopCase {
    int signal;
    bool clientOpen; // else the program hangs opening the display, before any JACK client exists
    int status;
};

void PrintTo(const StopCase& c, std::ostream* os) {
    *os << (c.signal == SIGINT ? "SIGINT" : "SIGTERM") << (c.clientOpen ? " while running" : " at start");
}

// True once the program's main thread waits in the opening of a FIFO, as the kernel reports it.
bool waitsForAFifoWriter(pid_t pid) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartMs);
    while (std::chrono::steady_clock::now() < deadline) {
        std::ifstream wchan("/proc/" + std::to_string(pid) + "/wchan");
        std::string waiting;
        if (!(wchan >> waiting)) {
            return false; // the program ended
        }
        if (waiting == "wait_for_partner") {
            return true;
        }
        std::this_thread::sleep_for(20ms);
    }
    return false;
}

class Stop : public AppUnderTest, public testing::WithParamInterface<StopCase> {};

// A stop request ends the program promptly wherever it waits: before its JACK client is open at
// once, with the status a shell gives a program ended by that signal; afterwards through the clean
// JACK shutdown, with status 0.
TEST_P(Stop, EndsTheProgramPromptlyWithItsStatus) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("dg_stop_" + std::to_string(getpid()) + "_" + std::to_string(GetParam().signal));
    std::filesystem::create_directories(folder);
    // Reading the display's authority from a pipe with no writer blocks inside the X library.
    const std::string authority = (folder / "xauthority").string();
    ASSERT_EQ(mkfifo(authority.c_str(), 0600), 0);
    std::vector<std::string> environment;
    if (!GetParam().clientOpen) {
        environment.push_back("XAUTHORITY=" + authority);
    }
    auto app = launch({}, environment);
    if (GetParam().clientOpen) {
        ASSERT_TRUE(app->waitForOutput("Morva is Running =1\n", kStartMs)) << app->output() << app->errors();
    } else {
        ASSERT_TRUE(waitsForAFifoWriter(app->pid()))
            << "never blocked on the display's authority: " << app->errors();
    }
    app->signal(GetParam().signal);
    const auto status = app->waitForExit(3000);
    std::filesystem::remove_all(folder);
    ASSERT_TRUE(status.has_value()) << "still running 3 s after the signal, or killed by it: "
                                    << app->errors();
    EXPECT_EQ(*status, GetParam().status);
    if (GetParam().clientOpen) {
        EXPECT_NE(app->output().find("Morva is Running =0\n"), std::string::npos) << app->output();
    }
}

INSTANTIATE_TEST_SUITE_P(Signals, Stop,
                         testing::Values(StopCase{SIGTERM, false, 143}, StopCase{SIGINT, false, 130},
                                         StopCase{SIGTERM, true, 0}, StopCase{SIGINT, true, 0}));

// The colour a picture's pixel (px, py) shows when the picture is drawn centred on a channel's point.
sf::Color overBackground(const sf::Image& picture, int offset, unsigned px, unsigned py, int channel) {
    sf::Image background;
    background.loadFromFile(std::string(IMAGES_DIR) + "/volume.png");
    const sf::Color top = picture.getPixel(px, py);
    const sf::Color under = background.getPixel(
        static_cast<unsigned>(kMeterLayout[channel].x) + px - static_cast<unsigned>(offset),
        static_cast<unsigned>(kMeterLayout[channel].y) + py - static_cast<unsigned>(offset));
    auto blend = [&](sf::Uint8 t, sf::Uint8 u) {
        return static_cast<sf::Uint8>(std::lround((t * top.a + u * (255 - top.a)) / 255.0));
    };
    return {blend(top.r, under.r), blend(top.g, under.g), blend(top.b, under.b)};
}

// Where one band's hold ring shows around a channel's mark: the ring's most opaque pixel on its
// centre row, right of the centre, and the colours it has there with and without the ring.
struct HoldRingSpot {
    HoldRingSpot(int band, int channel) {
        const int offset = kHoldRingPictures[band - 2].offset;
        sf::Image ring;
        ring.loadFromFile(std::string(IMAGES_DIR) + "/hold" + std::to_string(band) + ".png");
        const unsigned row = static_cast<unsigned>(offset);
        unsigned column = row;
        for (unsigned c = row; c < ring.getSize().x; ++c) {
            column = ring.getPixel(c, row).a > ring.getPixel(column, row).a ? c : column;
        }
        opaque = ring.getPixel(column, row).a > 200;
        withRing = overBackground(ring, offset, column, row, channel);
        sf::Image clear(ring);
        clear.setPixel(column, row, sf::Color::Transparent);
        withoutRing = overBackground(clear, offset, column, row, channel);
        x = static_cast<unsigned>(kMeterLayout[channel].x) + column - row;
        y = static_cast<unsigned>(kMeterLayout[channel].y);
    }
    // Whether the spot tells a ring from none at all.
    bool visible() const { return opaque && !pixelNear(withRing, withoutRing, 10); }
    bool ringIn(const sf::Image& shot) const { return pixelNear(shot.getPixel(x, y), withRing); }
    bool clearIn(const sf::Image& shot) const { return pixelNear(shot.getPixel(x, y), withoutRing); }

    bool opaque;
    sf::Color withRing;
    sf::Color withoutRing;
    unsigned x;
    unsigned y;
};

class Hold : public AppUnderTest, public testing::WithParamInterface<const char*> {};

// A -12 dBFS burst (band 6) on one speaker: 1 s after it ends its mark has fallen to band 1, and
// with --hold 2 a band-6 ring still surrounds it, gone again 2.6 s after the burst; without a hold
// there is never a ring.
TEST_P(Hold, KeepsARingInTheBurstsBandWhileTheMarkFalls) {
    const bool holding = std::string(GetParam()) != "0";
    constexpr int kChannel = 5;
    const HoldRingSpot spot(6, kChannel);
    ASSERT_TRUE(spot.visible()) << "the ring must be visible to be tested";

    auto app = launch({"--hold", GetParam()});
    ASSERT_TRUE(app->waitForOutput("Morva is Running =1", kStartMs)) << app->output() << app->errors();
    const Window window = waitForWindow(*app);
    ASSERT_NE(window, 0u);
    JackTestClient source("dg_burst", 0, 1);
    ASSERT_TRUE(source.activate());
    ASSERT_TRUE(jacktest::connect(source.outputName(0), "peakwatch:in_" + std::to_string(kChannel)));
    std::this_thread::sleep_for(3s); // the start-up reading (0 dB) and its hold age out
    source.playTone(0, std::pow(10.0f, -12.0f / 20.0f));
    std::this_thread::sleep_for(300ms);
    source.playTone(0, 0.0f);
    const auto burstEnd = std::chrono::steady_clock::now();

    std::this_thread::sleep_until(burstEnd + 1s);
    const auto oneSecond = probe.capture(window);
    ASSERT_TRUE(oneSecond.has_value());
    EXPECT_TRUE(pixels.shows(*oneSecond, 1, kChannel)) << "the mark has fallen to band 1";
    EXPECT_TRUE(holding ? spot.ringIn(*oneSecond) : spot.clearIn(*oneSecond));

    std::this_thread::sleep_until(burstEnd + 2600ms);
    const auto later = probe.capture(window);
    ASSERT_TRUE(later.has_value());
    EXPECT_TRUE(spot.clearIn(*later)) << "the hold has run out";
    closeAndExpectCleanEnd(*app, window);
}

INSTANTIATE_TEST_SUITE_P(Seconds, Hold, testing::Values("2", "0"));

using HoldOfOneSample = AppUnderTest;

// One sample at -10 dB (band 7) has fallen into band 6 by the end of its block, and further by the
// next frame: the hold keeps the band the sample reached, not the one the frame found.
TEST_F(HoldOfOneSample, KeepsTheBandTheSampleReached) {
    constexpr int kChannel = 37; // no other speaker's number lies on its largest ring's right
    const HoldRingSpot topRing(7, kChannel);
    const HoldRingSpot nextRing(6, kChannel);
    ASSERT_TRUE(topRing.visible() && nextRing.visible());
    auto app = launch({"--hold", "2"});
    ASSERT_TRUE(app->waitForOutput("Morva is Running =1", kStartMs)) << app->output() << app->errors();
    const Window window = waitForWindow(*app);
    ASSERT_NE(window, 0u);
    JackTestClient source(jacktest::uniqueClientName("dg_hold_click"), 0, 1);
    ASSERT_TRUE(source.activate());
    ASSERT_TRUE(jacktest::connect(source.outputName(0), "peakwatch:in_" + std::to_string(kChannel)));
    std::this_thread::sleep_for(3s); // the start-up reading (0 dB) and its hold age out
    source.playClick(0, 0.3163f);    // a hair above -10 dB
    std::this_thread::sleep_for(1s);
    const auto shot = probe.capture(window);
    ASSERT_TRUE(shot.has_value());
    EXPECT_TRUE(topRing.ringIn(*shot)) << "the band-7 ring";
    EXPECT_TRUE(nextRing.clearIn(*shot)) << "not the band-6 one";
    closeAndExpectCleanEnd(*app, window);
}

struct RateCase {
    const char* fps; // nullptr: the default
    double atMost;
    double above;
};

class FrameRate : public AppUnderTest, public testing::WithParamInterface<RateCase> {};

// Speakers changing every 50 ms give far more band changes than frames: the frame rate is then the
// cap, and the default cap is well above 10.
TEST_P(FrameRate, StaysAtOrBelowItsCap) {
    std::vector<std::string> arguments;
    if (GetParam().fps) {
        arguments = {"--fps", GetParam().fps};
    }
    auto app = launch(arguments, {"DOMEGAUGE_FRAME_STATS=1"});
    ASSERT_TRUE(app->waitForOutput("Morva is Running =1", kStartMs)) << app->output() << app->errors();
    const Window window = waitForWindow(*app);
    ASSERT_NE(window, 0u);
    ChildProcess walk({DOMEGAUGE_WALK, "--burst", "0.05"});
    ASSERT_TRUE(walk.waitForOutput("connected", kStartMs)) << walk.output() << walk.errors();
    std::this_thread::sleep_for(3s);
    closeAndExpectCleanEnd(*app, window);
    const auto rate = framesPerSecond(app->errors());
    ASSERT_TRUE(rate.has_value()) << app->errors();
    EXPECT_LE(*rate, GetParam().atMost);
    EXPECT_GT(*rate, GetParam().above);
}

INSTANTIATE_TEST_SUITE_P(Caps, FrameRate,
                         testing::Values(RateCase{"10", 10.0, 5.0}, RateCase{nullptr, 30.0, 15.0}),
                         [](const testing::TestParamInfo<RateCase>& c) {
                             return c.param.fps ? std::string("Fps") + c.param.fps : std::string("Default");
                         });

} // namespace
