// The window draws only what changed: over a session a user might have (two far-apart speakers
// changing together, the walk, overs and hold rings, a hover, every speaker's readout, a resize),
// every frame drawn in part equals the whole frame of the same state, compared by the program
// itself in its checking mode on the real display.
#include "dome/MeterLayout.h"

#include "AppUnderTest.h"
#include "JackTestClient.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <regex>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;

class PartialFrames : public AppUnderTest {};

TEST_F(PartialFrames, EveryFrameDrawnInPartEqualsTheWholeFrameOverAScriptedSession) {
    auto app =
        launch({"--hold", "1", "--over", "-20"}, {"DOMEGAUGE_CHECK_FRAMES=1", "DOMEGAUGE_FRAME_STATS=1"});
    ASSERT_TRUE(app->waitForOutput("Morva is Running =1", kStartMs)) << app->output() << app->errors();
    const Window window = waitForWindow(*app);
    ASSERT_NE(window, 0u);
    // Speakers 11 and 12, at the plan's left and right edges, rise and fall together: each frame
    // changes two squares far apart, drawn as two rectangles.
    JackTestClient pair(jacktest::uniqueClientName("dg_frames_pair"), 0, 2);
    ASSERT_TRUE(pair.activate());
    ASSERT_TRUE(jacktest::connect(pair.outputName(0), "peakwatch:in_11"));
    ASSERT_TRUE(jacktest::connect(pair.outputName(1), "peakwatch:in_12"));
    std::this_thread::sleep_for(1000ms); // past the start-up's fall
    for (int burst = 0; burst < 3; ++burst) {
        pair.playTone(0, 0.5f);
        pair.playTone(1, 0.5f);
        std::this_thread::sleep_for(300ms);
        pair.playTone(0, 0.0f);
        pair.playTone(1, 0.0f);
        std::this_thread::sleep_for(600ms);
    }
    // Bursts of 0.1 s at -12 dB: marks rise and fall, hold rings follow, and every speaker goes over.
    ChildProcess walk({DOMEGAUGE_WALK, "--burst", "0.1"});
    std::this_thread::sleep_for(1500ms);
    const MeterPosition five = kMeterLayout[5];
    ASSERT_TRUE(pointAt(window, static_cast<int>(five.x), static_cast<int>(five.y)));
    std::this_thread::sleep_for(500ms);
    ASSERT_TRUE(pointAt(window, 300, 5));
    std::this_thread::sleep_for(500ms);
    ASSERT_TRUE(pressKey(window, "d"));
    std::this_thread::sleep_for(500ms);
    ASSERT_TRUE(pressKey(window, "d"));
    std::this_thread::sleep_for(500ms);
    ASSERT_TRUE(xdotool("windowsize " + std::to_string(window) + " 900 700"));
    // Past the background's sharpening once the size holds, with the scene scaled.
    std::this_thread::sleep_for(1500ms);
    walk.signal(SIGTERM);
    walk.waitForExit(5000);
    closeAndExpectCleanEnd(*app, window);

    std::smatch checked;
    std::smatch several;
    const std::string& errors = app->errors();
    ASSERT_TRUE(std::regex_search(errors, checked,
                                  std::regex("frames checked: (\\d+), differing from a whole frame: (\\d+)")))
        << errors;
    EXPECT_EQ(checked[2], "0") << errors;
    // The walk moves a mark or a ring every few frames, at up to 30 frames a second: even a build
    // the sanitizers slow several times over draws well over ten of them in part.
    EXPECT_GT(std::stol(checked[1]), 10) << errors;
    // Xvfb's GL (Mesa) copies part of a frame to the window, so frames are shown in part there.
    EXPECT_NE(errors.find("frames presented as: changed rectangles"), std::string::npos) << errors;
    // The pair's frames, and the walk's where one speaker rises while another's ring falls.
    ASSERT_TRUE(std::regex_search(errors, several, std::regex("(\\d+) in several rectangles"))) << errors;
    EXPECT_GT(std::stol(several[1]), 0) << errors;
}

} // namespace
