// The application as a user meets it: a real JACK server, a real X display, real pixels.
#include "dome/LevelBands.h"
#include "dome/MeterAddresses.h"
#include "dome/MeterLayout.h"

#include "AppUnderTest.h"
#include "JackTestClient.h"
#include "JackTestServer.h"

#include <SFML/Graphics/Image.hpp>

#include <gtest/gtest.h>

#include <jack/jack.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Parameter index i is the i-th channel in the order of the channels' decimal texts.
std::vector<std::string> expectedAddressLines() {
    std::vector<std::string> channels;
    for (int n = 0; n < 64; ++n) {
        channels.push_back(std::to_string(n));
    }
    std::sort(channels.begin(), channels.end());
    const auto addresses = meterAddresses();
    std::vector<std::string> lines;
    for (int i = 0; i < 64; ++i) {
        lines.push_back("encAdd[" + std::to_string(i) + "]='" + addresses[std::stoi(channels[i])] + "';");
    }
    return lines;
}

using DomeGauge64 = AppUnderTest;

TEST_F(DomeGauge64, PrintsItsLinesOpensItsWindowAndEndsCleanlyOnClose) {
    auto app = launch();
    ASSERT_TRUE(app->started());
    ASSERT_TRUE(app->waitForOutput("encAdd[63]=", kStartMs)) << app->output() << app->errors();
    const Window window = waitForWindow(*app);
    ASSERT_NE(window, 0u);

    std::vector<std::string> expected = {"Morva is Running =1"};
    const auto addressLines = expectedAddressLines();
    expected.insert(expected.end(), addressLines.begin(), addressLines.end());
    EXPECT_EQ(ownLines(app->output()), expected);

    int width = 0, height = 0;
    ASSERT_TRUE(probe.size(window, width, height));
    EXPECT_EQ(width, kWindowWidth);
    EXPECT_EQ(height, kWindowHeight);
    EXPECT_EQ(probe.title(window), kTitle);

    closeAndExpectCleanEnd(*app, window);
    expected.push_back("Morva is Running =0");
    EXPECT_EQ(ownLines(app->output()), expected);
}

struct ToneCase {
    int channel;
    float levelDb;
    int band;
};

// Well apart, so that no mark drawn later covers another tested meter's point.
const ToneCase kTones[] = {{50, -1, 7},  {5, -15, 6},     {36, -22.5f, 5},
                           {42, -30, 4}, {57, -37.5f, 3}, {26, -45, 2}};

TEST_F(DomeGauge64, TonesBringTheirBandsMarksToTheirSpeakersWhileSilenceSettlesInBandOne) {
    auto app = launch();
    ASSERT_TRUE(app->waitForOutput("Morva is Running =1", kStartMs)) << app->output() << app->errors();
    const Window window = waitForWindow(*app);
    ASSERT_NE(window, 0u);

    const int count = static_cast<int>(std::size(kTones));
    JackTestClient source("dg_tones", 0, count);
    for (int k = 0; k < count; ++k) {
        source.playTone(k, std::pow(10.0f, kTones[k].levelDb / 20.0f));
    }
    ASSERT_TRUE(source.activate());
    for (int k = 0; k < count; ++k) {
        ASSERT_TRUE(
            jacktest::connect(source.outputName(k), "peakwatch:in_" + std::to_string(kTones[k].channel)));
    }
    std::this_thread::sleep_for(1500ms); // silence reaches the floor 0.875 s after the start

    const auto shot = probe.capture(window);
    ASSERT_TRUE(shot.has_value());
    fs::create_directories(SCREENSHOT_DIR);
    shot->saveToFile(std::string(SCREENSHOT_DIR) + "/domeGauge64-running.png");

    auto pixelAt = [&](int channel) {
        return shot->getPixel(static_cast<unsigned>(kMeterLayout[channel].x),
                              static_cast<unsigned>(kMeterLayout[channel].y));
    };
    for (const ToneCase& tone : kTones) {
        EXPECT_TRUE(pixelNear(pixelAt(tone.channel), pixels.markOverBackground(tone.band, tone.channel)))
            << "channel " << tone.channel << " should show band " << tone.band;
    }
    for (int silent : {0, 3, 12, 31, 63}) {
        EXPECT_TRUE(pixelNear(pixelAt(silent), pixels.markOverBackground(1, silent))) << "channel " << silent;
    }
    closeAndExpectCleanEnd(*app, window);
}

TEST_F(DomeGauge64, MissingPictureEndsWithStatusOneBeforeAnyJackClient) {
    const PictureFolder folder({"path4485.png"});
    JackTestClient watcher("dg_watcher", 0, 0);
    auto app = launch({}, {}, folder.path());
    bool clientSeen = false;
    std::optional<int> status;
    while (!(status = app->waitForExit(20)).has_value() && !app->exitedBySignal()) {
        clientSeen = clientSeen || !jacktest::ports(watcher.handle(), "^peakwatch:").empty();
    }
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(*status, 1);
    EXPECT_FALSE(clientSeen);
    EXPECT_TRUE(ownLines(app->output()).empty()) << app->output();
    EXPECT_EQ(app->output().find("physical input"), std::string::npos) << "a JACK client was opened";
    // Besides SFML's line naming the file, where the pictures were looked for and what to do.
    EXPECT_NE(app->errors().find("domeGauge64: the pictures are looked for in " +
                                 (fs::canonical(folder.path()) / "images").string() +
                                 "/; start the program from the build folder"),
              std::string::npos)
        << app->errors();
}

// Without a server the window shows the background with the no-server note in its corner, and no
// marks; without the note's picture it shows the background alone, and runs all the same.
class NoServer : public AppUnderTest, public testing::WithParamInterface<bool> {};

TEST_P(NoServer, SaysSoAndShowsTheNoteOverTheBackgroundWhenItsPictureIsThere) {
    const bool noteThere = GetParam();
    const PictureFolder folder(noteThere ? std::vector<std::string>{}
                                         : std::vector<std::string>{"nojack.png"});
    auto app =
        launch({}, {"JACK_DEFAULT_SERVER=domegauge_absent_" + std::to_string(getpid())}, folder.path());
    ASSERT_TRUE(app->waitForOutput("encAdd[63]=", kStartMs)) << app->output() << app->errors();
    EXPECT_EQ(ownLines(app->output()).front(), "Morva is Running =0");
    EXPECT_NE(app->errors().find("JACK server not running ?"), std::string::npos);
    const Window window = waitForWindow(*app);
    ASSERT_NE(window, 0u);
    EXPECT_EQ(probe.title(window), kTitle);
    std::this_thread::sleep_for(300ms);
    const auto shot = probe.capture(window);
    ASSERT_TRUE(shot.has_value());

    sf::Image expected;
    ASSERT_TRUE(expected.loadFromFile(std::string(IMAGES_DIR) + "/volume.png"));
    sf::Image note;
    ASSERT_TRUE(note.loadFromFile(std::string(IMAGES_DIR) + "/nojack.png"));
    if (noteThere) {
        // The note's own pixels blended over the background, as the window draws them.
        for (unsigned y = 0; y < note.getSize().y; ++y) {
            for (unsigned x = 0; x < note.getSize().x; ++x) {
                const unsigned wx = x + kNoServerNote.x, wy = y + kNoServerNote.y;
                const sf::Color top = note.getPixel(x, y), under = expected.getPixel(wx, wy);
                auto blend = [&](sf::Uint8 t, sf::Uint8 u) {
                    return static_cast<sf::Uint8>(std::lround((t * top.a + u * (255 - top.a)) / 255.0));
                };
                expected.setPixel(
                    wx, wy, sf::Color(blend(top.r, under.r), blend(top.g, under.g), blend(top.b, under.b)));
            }
        }
    }
    int differing = 0;
    for (unsigned y = 0; y < expected.getSize().y; ++y) {
        for (unsigned x = 0; x < expected.getSize().x; ++x) {
            differing += pixelNear(shot->getPixel(x, y), expected.getPixel(x, y), 2) ? 0 : 1;
        }
    }
    EXPECT_EQ(differing, 0) << (noteThere ? "the note is missing or marks were drawn"
                                          : "something beside the background was drawn");
    closeAndExpectCleanEnd(*app, window);
}

INSTANTIATE_TEST_SUITE_P(Note, NoServer, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& p) {
                             return p.param ? "NoteThere" : "NoteMissing";
                         });

// A second meter on a server gets another name from JACK: it says so, and its title tells the two
// windows apart.
TEST_F(DomeGauge64, ARenamedClientSaysSoAndShowsItsNameInTheTitle) {
    JackTestClient first("peakwatch", 0, 0);
    ASSERT_TRUE(first.opened());
    auto app = launch();
    ASSERT_TRUE(app->waitForOutput("Morva is Running =1", kStartMs)) << app->output() << app->errors();
    EXPECT_NE(
        app->output().find("The JACK client name 'peakwatch' is taken: this meter runs as 'peakwatch-01'\n"),
        std::string::npos)
        << app->output();
    const Window window = waitForWindow(*app, "domeGauge64 (peakwatch-01)");
    ASSERT_NE(window, 0u);
    EXPECT_EQ(jacktest::ports(first.handle(), "^peakwatch-01:in_").size(), 64u);
    closeAndExpectCleanEnd(*app, window);
}

// A source of one steady value, which a sine generator cannot give.
class SteadySource {
public:
    SteadySource(const std::string& name, float value) : fValue(value) {
        fClient = jack_client_open(name.c_str(), JackNoStartServer, nullptr);
        if (fClient) {
            fPort = jack_port_register(fClient, "out", JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0);
            jack_set_process_callback(fClient, process, this);
        }
    }
    ~SteadySource() {
        if (fClient) {
            jack_client_close(fClient);
        }
    }
    SteadySource(const SteadySource&) = delete;
    SteadySource& operator=(const SteadySource&) = delete;

    bool activate() { return fClient && fPort && jack_activate(fClient) == 0; }
    std::string outputName() const { return jack_port_name(fPort); }

private:
    // Audio thread: fills the buffer; no allocation, lock or system call.
    static int process(jack_nframes_t nframes, void* arg) {
        auto* self = static_cast<SteadySource*>(arg);
        float* out = static_cast<float*>(jack_port_get_buffer(self->fPort, nframes));
        std::fill(out, out + nframes, self->fValue);
        return 0;
    }

    const float fValue; // set before activation, read only after
    jack_client_t* fClient = nullptr;
    jack_port_t* fPort = nullptr;
};

// A DC level of exactly 0.1 reads exactly -20 dB, the lower edge of band 6: it must show band 6's
// mark, not vanish as a level between two bands would.
TEST_F(DomeGauge64, ALevelExactlyOnABandEdgeShowsTheBandAboveIt) {
    constexpr int kChannel = 5;
    auto app = launch();
    ASSERT_TRUE(app->waitForOutput("Morva is Running =1", kStartMs)) << app->output() << app->errors();
    const Window window = waitForWindow(*app);
    ASSERT_NE(window, 0u);
    SteadySource source("dg_steady", 0.1f);
    ASSERT_TRUE(source.activate());
    ASSERT_TRUE(jacktest::connect(source.outputName(), "peakwatch:in_" + std::to_string(kChannel)));
    std::this_thread::sleep_for(1200ms); // the start-up reading falls from 0 dB to -20 within 0.25 s
    const auto shot = probe.capture(window);
    ASSERT_TRUE(shot.has_value());
    EXPECT_TRUE(pixels.shows(*shot, 6, kChannel)) << "channel " << kChannel << " should show band 6";
    closeAndExpectCleanEnd(*app, window);
}

// A loop that redraws or polls flat out costs whole cores; the paced one a few percent of one.
TEST_F(DomeGauge64, AnIdleWindowLeavesTheProcessorAlone) {
    auto app = launch();
    ASSERT_TRUE(app->waitForOutput("Morva is Running =1", kStartMs)) << app->output() << app->errors();
    const Window window = waitForWindow(*app);
    ASSERT_NE(window, 0u);
    std::this_thread::sleep_for(500ms); // past the start-up work: pictures, the renderer's first frames
    const auto cpu0 = cpuTimeOf(app->pid());
    const auto wall0 = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(3s);
    const double cores = (cpuTimeOf(app->pid()) - cpu0).count() /
                         std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
    EXPECT_LT(cores, 0.5);
    closeAndExpectCleanEnd(*app, window);
}

} // namespace
