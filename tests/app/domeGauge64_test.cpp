// The application as a user meets it: a real JACK server, a real X display, real pixels.
#include "app/MeterAddresses.h"
#include "app/MeterLayout.h"

#include "ChildProcess.h"
#include "JackDisplayTest.h"
#include "JackTestClient.h"
#include "JackTestServer.h"
#include "MarkPixels.h"
#include "WindowProbe.h"

#include <SFML/Graphics/Image.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

const std::string kTitle = "domeGauge64";
constexpr int kStartMs = 30000; // generous: sanitizer builds start slowly

// The lines the application itself writes, without the driver's notes.
std::vector<std::string> ownLines(const std::string& output) {
    std::vector<std::string> lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("Morva is Running =", 0) == 0 || line.rfind("encAdd[", 0) == 0) {
            lines.push_back(line);
        }
    }
    return lines;
}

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

class DomeGauge64 : public JackDisplayTest {
protected:
    // Runs the application from a folder that holds images/, as a user would. In sanitizer builds
    // its leak check is off: the GL driver it loads leaves per-process allocations behind in code
    // already unloaded at exit, which no suppression can name. The engine and facade tests check
    // the project's own objects for leaks in process.
    std::unique_ptr<ChildProcess> launch(const std::string& directory = fs::path(IMAGES_DIR).parent_path(),
                                         std::vector<std::string> environment = {}) {
        environment.push_back("ASAN_OPTIONS=detect_leaks=0");
        return std::make_unique<ChildProcess>(std::vector<std::string>{DOMEGAUGE_APP}, directory,
                                              environment);
    }

    Window waitForWindow(ChildProcess& app) {
        const auto window = probe.find(kTitle, kStartMs);
        EXPECT_TRUE(window.has_value()) << app.output() << app.errors();
        return window.value_or(0);
    }

    void closeAndExpectCleanEnd(ChildProcess& app, Window window) {
        ASSERT_TRUE(probe.requestClose(window));
        const auto status = app.waitForExit(kStartMs);
        ASSERT_TRUE(status.has_value()) << "still running or killed: " << app.errors();
        EXPECT_EQ(*status, 0) << app.errors();
        const auto lines = ownLines(app.output());
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), "Morva is Running =0");
    }

    MarkPixels pixels{IMAGES_DIR};
};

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
    const fs::path folder = fs::temp_directory_path() / ("domegauge-missing-" + std::to_string(getpid()));
    fs::create_directories(folder / "images");
    for (const auto& entry : fs::directory_iterator(IMAGES_DIR)) {
        if (entry.path().filename() != "path4485.png") {
            fs::copy_file(entry.path(), folder / "images" / entry.path().filename());
        }
    }
    JackTestClient watcher("dg_watcher", 0, 0);
    auto app = launch(folder.string());
    bool clientSeen = false;
    std::optional<int> status;
    while (!(status = app->waitForExit(20)).has_value() && !app->exitedBySignal()) {
        clientSeen = clientSeen || !jacktest::ports(watcher.handle(), "^peakwatch:").empty();
    }
    fs::remove_all(folder);
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(*status, 1);
    EXPECT_FALSE(clientSeen);
    EXPECT_TRUE(ownLines(app->output()).empty()) << app->output();
    EXPECT_EQ(app->output().find("physical input"), std::string::npos) << "a JACK client was opened";
}

TEST_F(DomeGauge64, WithoutAServerItSaysSoAndShowsTheBackgroundOnly) {
    auto app = launch(fs::path(IMAGES_DIR).parent_path(), {"JACK_DEFAULT_SERVER=domegauge_absent"});
    ASSERT_TRUE(app->waitForOutput("encAdd[63]=", kStartMs)) << app->output() << app->errors();
    EXPECT_EQ(ownLines(app->output()).front(), "Morva is Running =0");
    EXPECT_NE(app->errors().find("JACK server not running ?"), std::string::npos);
    const Window window = waitForWindow(*app);
    ASSERT_NE(window, 0u);
    std::this_thread::sleep_for(300ms);
    const auto shot = probe.capture(window);
    ASSERT_TRUE(shot.has_value());
    sf::Image background;
    ASSERT_TRUE(background.loadFromFile(std::string(IMAGES_DIR) + "/volume.png"));
    int differing = 0;
    for (unsigned y = 0; y < background.getSize().y; ++y) {
        for (unsigned x = 0; x < background.getSize().x; ++x) {
            differing += pixelNear(shot->getPixel(x, y), background.getPixel(x, y), 1) ? 0 : 1;
        }
    }
    EXPECT_EQ(differing, 0) << "marks drawn although nothing is measured";
    closeAndExpectCleanEnd(*app, window);
}

} // namespace
