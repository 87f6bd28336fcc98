// The walk as a person checking the dome would use it: the display running, the walk playing, and
// the band-6 mark moving from one speaker to the next on the screen.
#include "dome/MeterLayout.h"

#include "ChildProcess.h"
#include "JackDisplayTest.h"
#include "JackTestServer.h"
#include "MarkPixels.h"
#include "WindowProbe.h"

#include <SFML/Graphics/Image.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr int kStartMs = 30000; // generous: sanitizer builds start slowly
constexpr auto kBurst = 1000ms;
constexpr int kWalkBand = 6; // -12 dBFS

class WalkOnTheDisplay : public JackDisplayTest {
protected:
    void SetUp() override {
        JackDisplayTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        ASSERT_TRUE(marks.loaded()) << IMAGES_DIR;
    }

    // The speakers whose points show the walk's band.
    std::set<int> loudSpeakers(const sf::Image& shot) const {
        std::set<int> loud;
        for (int channel = 0; channel < 64; ++channel) {
            if (marks.shows(shot, kWalkBand, channel)) {
                loud.insert(channel);
            }
        }
        return loud;
    }

    MarkPixels marks{IMAGES_DIR};
};

TEST_F(WalkOnTheDisplay, BandSixMarkMovesToTheNextSpeakerAfterABurst) {
    ChildProcess app({DOMEGAUGE_APP}, fs::path(IMAGES_DIR).parent_path().string());
    ASSERT_TRUE(app.waitForOutput("Morva is Running =1", kStartMs)) << app.output() << app.errors();
    const auto window = probe.find("domeGauge64", kStartMs);
    ASSERT_TRUE(window.has_value()) << app.errors();

    ChildProcess walk({DOMEGAUGE_WALK, "--burst", "1"});
    ASSERT_TRUE(walk.waitForOutput("connected domewalk:out_0..out_63 to peakwatch:in_0..in_63", kStartMs))
        << walk.output() << walk.errors();

    // Find the moment one speaker takes over from another: the first shot in which a new speaker
    // alone shows the band. The one before it has fallen out of the band within 0.1 s.
    int current = -1;
    int seen = -1;
    const auto deadline = Clock::now() + 4 * kBurst;
    while (current < 0 && Clock::now() < deadline) {
        const auto shot = probe.capture(*window);
        const auto loud = shot ? loudSpeakers(*shot) : std::set<int>{};
        if (loud.size() == 1) {
            const int speaker = *loud.begin();
            current = seen >= 0 && speaker != seen ? speaker : -1;
            seen = speaker;
        }
        std::this_thread::sleep_for(20ms);
    }
    ASSERT_GE(current, 0) << "no speaker took over from another within four bursts";

    // Well inside this burst, then the same point of the next one.
    std::this_thread::sleep_for(kBurst * 3 / 10);
    const auto firstShot = probe.capture(*window);
    std::this_thread::sleep_for(kBurst);
    const auto secondShot = probe.capture(*window);
    ASSERT_TRUE(firstShot && secondShot);
    const sf::Image& first = *firstShot;
    const sf::Image& second = *secondShot;
    fs::create_directories(SCREENSHOT_DIR);
    first.saveToFile(std::string(SCREENSHOT_DIR) + "/walk-first.png");
    second.saveToFile(std::string(SCREENSHOT_DIR) + "/walk-second.png");

    const int next = (current + 1) % 64;
    EXPECT_EQ(loudSpeakers(first), std::set<int>{current});
    EXPECT_EQ(loudSpeakers(second), std::set<int>{next});
    const auto point = [](int channel) {
        return sf::Vector2u(static_cast<unsigned>(kMeterLayout[static_cast<std::size_t>(channel)].x),
                            static_cast<unsigned>(kMeterLayout[static_cast<std::size_t>(channel)].y));
    };
    EXPECT_TRUE(pixelNear(first.getPixel(point(current).x, point(current).y),
                          marks.markOverBackground(kWalkBand, current)));
    EXPECT_TRUE(
        pixelNear(second.getPixel(point(next).x, point(next).y), marks.markOverBackground(kWalkBand, next)));

    walk.signal(SIGINT);
    const auto walkStatus = walk.waitForExit(kStartMs);
    ASSERT_TRUE(walkStatus.has_value());
    EXPECT_EQ(*walkStatus, 0) << walk.errors();
    // How the display itself ends is its own tests' business.
    EXPECT_TRUE(probe.requestClose(*window));
    app.waitForExit(kStartMs);
}

} // namespace
