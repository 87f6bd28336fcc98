// The window as a user sizes it: a starting size, resizing, full screen, and the mouse through the
// scaling, on the real X display.
#include "dome/MeterLayout.h"

#include "AppUnderTest.h"
#include "JackTestClient.h"

#include <SFML/Graphics/Image.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Each pixel of `small` the mean of a 2x2 block of `large`.
sf::Image halved(const sf::Image& large) {
    sf::Image small;
    small.create(large.getSize().x / 2, large.getSize().y / 2);
    for (unsigned y = 0; y < small.getSize().y; ++y) {
        for (unsigned x = 0; x < small.getSize().x; ++x) {
            int sum[3] = {0, 0, 0};
            for (unsigned dy = 0; dy < 2; ++dy) {
                for (unsigned dx = 0; dx < 2; ++dx) {
                    const sf::Color c = large.getPixel(2 * x + dx, 2 * y + dy);
                    sum[0] += c.r;
                    sum[1] += c.g;
                    sum[2] += c.b;
                }
            }
            small.setPixel(x, y,
                           sf::Color(static_cast<sf::Uint8>(sum[0] / 4), static_cast<sf::Uint8>(sum[1] / 4),
                                     static_cast<sf::Uint8>(sum[2] / 4)));
        }
    }
    return small;
}

// The mean difference of all colour components, as a share of full scale.
double meanDifference(const sf::Image& a, const sf::Image& b) {
    double sum = 0.0;
    for (unsigned y = 0; y < a.getSize().y; ++y) {
        for (unsigned x = 0; x < a.getSize().x; ++x) {
            const sf::Color p = a.getPixel(x, y);
            const sf::Color q = b.getPixel(x, y);
            sum += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
        }
    }
    return sum / (3.0 * 255.0 * a.getSize().x * a.getSize().y);
}

sf::Vector2u screenSize() {
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen("xdotool getdisplaygeometry", "r"), pclose);
    unsigned w = 0;
    unsigned h = 0;
    return pipe && std::fscanf(pipe.get(), "%u %u", &w, &h) == 2 ? sf::Vector2u(w, h) : sf::Vector2u();
}

class GrowingWindow : public AppUnderTest {
protected:
    // The window's pixels with the levels settled on a tone into one speaker, silence elsewhere.
    std::optional<sf::Image> settledShot(const std::vector<std::string>& arguments, sf::Vector2u size) {
        auto app = launch(arguments);
        EXPECT_TRUE(app->waitForOutput("Morva is Running =1", kStartMs)) << app->output() << app->errors();
        const Window window = waitForWindow(*app);
        if (window == 0) {
            return std::nullopt;
        }
        int width = 0;
        int height = 0;
        EXPECT_TRUE(probe.size(window, width, height));
        EXPECT_EQ(sf::Vector2u(width, height), size);
        JackTestClient source(jacktest::uniqueClientName("dg_size"), 0, 1);
        source.playTone(0, 0.25f);
        EXPECT_TRUE(source.activate());
        EXPECT_TRUE(jacktest::connect(source.outputName(0), "peakwatch:in_5"));
        std::this_thread::sleep_for(1500ms);
        auto shot = probe.capture(window);
        closeAndExpectCleanEnd(*app, window);
        return shot;
    }

    // In silence the scene is the plan with the floor's small marks. The window's pixels once the
    // scene in them (`sceneOf` cuts it out at the plan's size) matches the plan: once the start-up
    // fall is over, which a slowed build (a sanitizer's) takes longer to show.
    template <typename SceneOf>
    std::optional<sf::Image> silentSceneShot(Window window, sf::Vector2u size, SceneOf sceneOf) {
        sf::Image background;
        EXPECT_TRUE(background.loadFromFile(std::string(IMAGES_DIR) + "/volume.png"));
        std::optional<sf::Image> shot;
        double difference = 1.0;
        for (const auto end = std::chrono::steady_clock::now() + 10s;
             difference >= kSameScene && std::chrono::steady_clock::now() < end;) {
            std::this_thread::sleep_for(500ms);
            shot = probe.capture(window);
            if (!shot || shot->getSize() != size) {
                ADD_FAILURE() << "no capture of the window at " << size.x << "x" << size.y;
                return std::nullopt;
            }
            difference = meanDifference(sceneOf(*shot), background);
        }
        EXPECT_LT(difference, kSameScene);
        return shot;
    }

    // The program started at its default size, its window moved to the screen's corner so that
    // it lies on the screen whole when it grows, as a capture needs; 0 when there is no window.
    Window startInTheCorner() {
        fApp = launch();
        EXPECT_TRUE(fApp->waitForOutput("Morva is Running =1", kStartMs)) << fApp->output() << fApp->errors();
        const Window window = waitForWindow(*fApp);
        if (window == 0 || !xdotool("windowmove --sync " + std::to_string(window) + " 0 0")) {
            return 0;
        }
        return window;
    }

    // The mean difference under which two pictures show the same scene.
    static constexpr double kSameScene = 0.03;

    std::unique_ptr<ChildProcess> fApp; // the program startInTheCorner started
};

// A window of twice the size shows the same scene twice as large: halved, it matches the default
// window within a few per cent.
TEST_F(GrowingWindow, TwiceTheSizeShowsTheSameSceneTwiceAsLarge) {
    const auto normal = settledShot({}, {kWindowWidth, kWindowHeight});
    const auto large = settledShot({"--size", "1202x902"}, {1202, 902});
    ASSERT_TRUE(normal && large);
    ASSERT_EQ(large->getSize(), sf::Vector2u(1202, 902));
    EXPECT_LT(meanDifference(halved(*large), *normal), kSameScene);
    // The mark on speaker 5 is there at twice its place.
    EXPECT_TRUE(pixels.shows(*normal, 6, 5));
    EXPECT_TRUE(pixels.shows(halved(*large), 6, 5, 12));
}

// Resized to another shape, the scene keeps its proportions, centred, and the margins continue the
// plan's edge; a click on a latched speaker at its place in the scaled scene resets it.
TEST_F(GrowingWindow, ResizedItKeepsTheSceneCentredAndTheMouseFindsTheSpeakers) {
    const Window window = startInTheCorner();
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(xdotool("windowsize --sync " + std::to_string(window) + " 1500 902"));
    sf::Image background;
    ASSERT_TRUE(background.loadFromFile(std::string(IMAGES_DIR) + "/volume.png"));
    // Scale 2: the scene is 1202 wide, 149 pixels of margin on each side.
    auto sceneOf = [](const sf::Image& whole) {
        sf::Image part;
        part.create(1202, 902);
        part.copy(whole, 0, 0, sf::IntRect(149, 0, 1202, 902));
        return halved(part);
    };
    const std::optional<sf::Image> shot = silentSceneShot(window, {1500, 902}, sceneOf);
    ASSERT_TRUE(shot.has_value());
    for (unsigned y : {0u, 451u, 901u}) {
        EXPECT_TRUE(pixelNear(shot->getPixel(20, y), background.getPixel(0, 225), 6))
            << "left margin, row " << y;
        EXPECT_TRUE(pixelNear(shot->getPixel(1480, y), background.getPixel(600, 225), 6))
            << "right margin, row " << y;
    }

    const RingPixel ring = overRingPixel(7);
    auto ringShown = [&] { return shows(sceneOf(*probe.capture(window)), ring, 40); };
    JackTestClient source(jacktest::uniqueClientName("dg_click"), 0, 1);
    ASSERT_TRUE(source.activate());
    ASSERT_TRUE(jacktest::connect(source.outputName(0), "peakwatch:in_7"));
    source.playTone(0, 1.0f);
    std::this_thread::sleep_for(200ms);
    source.playTone(0, 0.0f);
    std::this_thread::sleep_for(300ms);
    EXPECT_TRUE(ringShown());
    // Where speaker 7 would be in the scene unscaled: on the plan, near no speaker.
    ASSERT_TRUE(
        pointAt(window, static_cast<int>(kMeterLayout[7].x), static_cast<int>(kMeterLayout[7].y), true));
    std::this_thread::sleep_for(300ms);
    EXPECT_TRUE(ringShown()) << "a click beside every speaker resets none";
    ASSERT_TRUE(pointAt(window, 149 + 2 * static_cast<int>(kMeterLayout[7].x) + 3,
                        2 * static_cast<int>(kMeterLayout[7].y) - 2, true));
    std::this_thread::sleep_for(300ms);
    EXPECT_FALSE(ringShown()) << "the click on speaker 7 in the scaled scene resets it";
    closeAndExpectCleanEnd(*fApp, window);
}

// Dragged to a size, the window shows the scene at that size at once: it neither lags behind the
// drag, scaling the background anew for every step of it, nor leaves the last size, which comes
// too soon after the frame of the one before to be drawn when it comes, to the refresh of an
// unchanged window a second later.
TEST_F(GrowingWindow, DraggedToASizeItShowsTheSceneAtThatSizeAtOnce) {
    const Window window = startInTheCorner();
    ASSERT_NE(window, 0u);
    const sf::Vector2u normal(kWindowWidth, kWindowHeight);
    const auto asIs = [](const sf::Image& whole) { return whole; };
    ASSERT_TRUE(silentSceneShot(window, normal, asIs).has_value());
    sf::Image background;
    ASSERT_TRUE(background.loadFromFile(std::string(IMAGES_DIR) + "/volume.png"));
    const sf::Vector2u twice(2 * kWindowWidth, 2 * kWindowHeight);
    sf::Vector2u size = normal;
    // Each drag a resize every 10 ms, as a window manager passes on a user's drag.
    for (const sf::Vector2u to : {twice, normal, twice}) {
        std::string drag;
        constexpr int kSteps = 20;
        for (int i = 1; i <= kSteps; ++i) {
            const auto step = [&](unsigned from, unsigned target) {
                return std::to_string(static_cast<int>(from) +
                                      (static_cast<int>(target) - static_cast<int>(from)) * i / kSteps);
            };
            drag += " windowsize " + std::to_string(window) + " " + step(size.x, to.x) + " " +
                    step(size.y, to.y) + " sleep 0.01";
        }
        ASSERT_TRUE(xdotool(drag.substr(1)));
        size = to;
        // Within a few frames of the last resize, well before an unchanged window's refresh.
        std::this_thread::sleep_for(400ms);
        const auto shot = probe.capture(window);
        ASSERT_TRUE(shot.has_value());
        ASSERT_EQ(shot->getSize(), size);
        EXPECT_LT(meanDifference(size == twice ? halved(*shot) : *shot, background), kSameScene)
            << "400 ms after the drag to " << size.x << "x" << size.y;
    }
    closeAndExpectCleanEnd(*fApp, window);
}

// --fullscreen fills the screen; Esc leaves it for the starting size, F11 goes back and forth.
TEST_F(GrowingWindow, FullScreenByOptionAndF11AndLeftByEsc) {
    const sf::Vector2u screen = screenSize();
    ASSERT_GT(screen.x, 0u);
    auto app = launch({"--fullscreen", "--size", "700x500"});
    ASSERT_TRUE(app->waitForOutput("Morva is Running =1", kStartMs)) << app->output() << app->errors();
    const Window window = waitForWindow(*app);
    ASSERT_NE(window, 0u);
    auto sizeIs = [&](sf::Vector2u expected) {
        for (int tries = 0; tries < 50; ++tries) {
            int width = 0;
            int height = 0;
            const auto shown = probe.find(kTitle, 1000);
            if (shown && probe.size(*shown, width, height) && sf::Vector2u(width, height) == expected) {
                return true;
            }
            std::this_thread::sleep_for(50ms);
        }
        return false;
    };
    EXPECT_TRUE(sizeIs(screen));
    auto current = [&] { return probe.find(kTitle, 1000).value_or(0); };
    ASSERT_TRUE(pressKey(current(), "Escape"));
    EXPECT_TRUE(sizeIs({700, 500}));
    ASSERT_TRUE(pressKey(current(), "F11"));
    EXPECT_TRUE(sizeIs(screen));
    ASSERT_TRUE(pressKey(current(), "F11"));
    EXPECT_TRUE(sizeIs({700, 500}));
    closeAndExpectCleanEnd(*app, current());
}

} // namespace
