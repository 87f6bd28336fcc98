// The display with --layout as a user meets it: a real JACK server, a real X display, real pixels.
#include "layout/LayoutFileReader.h"
#include "painting/LayoutPlan.h"

#include "AppUnderTest.h"
#include "JackTestClient.h"

#include <SFML/Graphics/Image.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;

std::string layoutFile(const std::string& name) {
    return std::string(LAYOUTS_DIR) + "/" + name + ".json";
}

SpeakerLayout readLayout(const std::string& name) {
    LayoutReading reading = readLayoutFile(layoutFile(name));
    EXPECT_TRUE(reading.layout.has_value()) << reading.refusal;
    return reading.layout.value_or(SpeakerLayout{});
}

// Pixels that changed between two shots of the window, and where their middle is.
struct Change {
    int pixels = 0;
    float x = 0.0f;
    float y = 0.0f;
};

Change changeBetween(const sf::Image& before, const sf::Image& after) {
    Change change;
    if (before.getSize() != after.getSize() || before.getSize().x == 0) {
        change.pixels = -1; // a shot failed: no change can be told
        return change;
    }
    for (unsigned y = 0; y < before.getSize().y; ++y) {
        for (unsigned x = 0; x < before.getSize().x; ++x) {
            const sf::Color a = before.getPixel(x, y);
            const sf::Color b = after.getPixel(x, y);
            if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 24) {
                ++change.pixels;
                change.x += static_cast<float>(x) + 0.5f;
                change.y += static_cast<float>(y) + 0.5f;
            }
        }
    }
    if (change.pixels > 0) {
        change.x /= static_cast<float>(change.pixels);
        change.y /= static_cast<float>(change.pixels);
    }
    return change;
}

class WithLayout : public AppUnderTest {
protected:
    // Starts the meter on the layout and waits until silence has settled every mark in band 1.
    Window start(const std::string& name) {
        app = launch({"--layout", layoutFile(name)});
        EXPECT_TRUE(app->waitForOutput("Morva is Running =1", kStartMs)) << app->output() << app->errors();
        const Window window = waitForWindow(*app);
        std::this_thread::sleep_for(1500ms); // silence reaches the floor 0.875 s after the start
        return window;
    }

    sf::Image shot(Window window) {
        const auto image = probe.capture(window);
        EXPECT_TRUE(image.has_value());
        return image.value_or(sf::Image{});
    }

    std::unique_ptr<ChildProcess> app;
};

// The ring's third speaker (channel 3, input 2) is at azimuth 90: to the left, on the ear-level ring,
// and its number reads over its mark.
TEST_F(WithLayout, ToneOnTheSpeakerAtAzimuth90LightsAMarkLeftOfTheCentreOnTheEarLevelRing) {
    const Window window = start("ring8");
    ASSERT_NE(window, 0u);
    const sf::Image silent = shot(window);
    JackTestClient source("dg_layout_tone", 0, 1);
    source.playTone(0, std::pow(10.0f, -12.0f / 20.0f)); // band 6
    ASSERT_TRUE(source.activate());
    ASSERT_TRUE(jacktest::connect(source.outputName(0), "peakwatch:in_2"));
    std::this_thread::sleep_for(400ms);
    const sf::Image loud = shot(window);
    ASSERT_EQ(loud.getSize(), sf::Vector2u(kWindowWidth, kWindowHeight));
    std::filesystem::create_directories(SCREENSHOT_DIR);
    loud.saveToFile(std::string(SCREENSHOT_DIR) + "/layout-ring8.png");

    const DomeProjection plan = layoutPlanProjection(readLayout("ring8"));
    const Change change = changeBetween(silent, loud);
    EXPECT_GT(change.pixels, 2000) << "a band-6 mark is 90 pixels across";
    EXPECT_NEAR(change.x, plan.centre().x - plan.radiusOf(0.0), 1.5f);
    EXPECT_LT(change.x, plan.centre().x - 150.0f) << "left of the centre";
    EXPECT_NEAR(change.y, plan.centre().y, 1.5f);

    sf::Image mark;
    ASSERT_TRUE(mark.loadFromFile(std::string(IMAGES_DIR) + "/path4490.png"));
    EXPECT_TRUE(pixelNear(loud.getPixel(static_cast<unsigned>(change.x), static_cast<unsigned>(change.y)),
                          mark.getPixel(45, 45)))
        << "the band-6 mark's opaque centre";

    // The mark covers the speaker's number on the plan; the overlay draws it again over the mark.
    const LayoutPlan layoutPlan = planLayout(readLayout("ring8"));
    ASSERT_EQ(layoutPlan.speakers[2].number, "3");
    const LabelBox number = layoutPlan.numbers[2];
    const sf::Image labels = paintLayoutLabels(readLayout("ring8")).toImage(false);
    int ink = 0;
    for (int y = number.top; y < number.top + number.height; ++y) {
        for (int x = number.left; x < number.left + number.width; ++x) {
            const sf::Color drawn = labels.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y));
            if (drawn.a == 255) {
                ++ink;
                EXPECT_TRUE(
                    pixelNear(loud.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y)), drawn))
                    << "number 3 at " << x << "," << y;
            }
        }
    }
    EXPECT_GE(ink, 8) << "the digit's strokes";
    closeAndExpectCleanEnd(*app, window);
}

// In the 21-speaker dome channel 15 hangs at the zenith; channel 22 is imaginary (input 21), and
// input 40 has no speaker at all: tones on those two change nothing on the window.
TEST_F(WithLayout, ZenithSpeakerLightsTheCentreAndInputsWithoutARealSpeakerDrawNothing) {
    const Window window = start("dome21");
    ASSERT_NE(window, 0u);
    const sf::Image silent = shot(window);
    JackTestClient source("dg_layout_tones", 0, 3);
    ASSERT_TRUE(source.activate());
    ASSERT_TRUE(jacktest::connect(source.outputName(0), "peakwatch:in_21"));
    ASSERT_TRUE(jacktest::connect(source.outputName(1), "peakwatch:in_40"));
    ASSERT_TRUE(jacktest::connect(source.outputName(2), "peakwatch:in_14"));
    source.playTone(0, 0.9f);
    source.playTone(1, 0.9f);
    std::this_thread::sleep_for(400ms);
    EXPECT_EQ(changeBetween(silent, shot(window)).pixels, 0);

    source.playTone(2, std::pow(10.0f, -12.0f / 20.0f));
    std::this_thread::sleep_for(400ms);
    const Change change = changeBetween(silent, shot(window));
    const DomeProjection plan = layoutPlanProjection(readLayout("dome21"));
    EXPECT_GT(change.pixels, 2000);
    EXPECT_NEAR(change.x, plan.centre().x, 1.5f);
    EXPECT_NEAR(change.y, plan.centre().y, 1.5f);
    closeAndExpectCleanEnd(*app, window);
}

// At rest the window is the generator's picture of the layout with the numbers' overlay over it, but
// for the small band-1 marks on the speakers: the plan is the same drawing, and every number stands
// uncovered where it was placed.
TEST_F(WithLayout, ShowsTheGeneratorsPlanWithEveryNumberUncovered) {
    const Window window = start("dome64");
    ASSERT_NE(window, 0u);
    const sf::Image silent = shot(window);
    ASSERT_EQ(silent.getSize(), sf::Vector2u(kWindowWidth, kWindowHeight));
    sf::Image picture;
    ASSERT_TRUE(picture.loadFromFile(std::string(LAYOUT_PLANS_DIR) + "/dome64.png"));
    ASSERT_EQ(silent.getSize(), picture.getSize());
    const sf::Image labels = paintLayoutLabels(readLayout("dome64")).toImage(false);
    auto expected = [&](unsigned x, unsigned y) {
        const sf::Color top = labels.getPixel(x, y);
        const sf::Color under = picture.getPixel(x, y);
        auto blend = [&](sf::Uint8 t, sf::Uint8 u) {
            return static_cast<sf::Uint8>(std::lround((t * top.a + u * (255 - top.a)) / 255.0));
        };
        return sf::Color(blend(top.r, under.r), blend(top.g, under.g), blend(top.b, under.b));
    };
    const LayoutPlan plan = planLayout(readLayout("dome64"));
    auto underAMark = [&](unsigned x, unsigned y) {
        for (const PlanSpeaker& s : plan.speakers) {
            if (std::abs(static_cast<float>(x) + 0.5f - s.at.x) < 3.0f &&
                std::abs(static_cast<float>(y) + 0.5f - s.at.y) < 3.0f) {
                return true;
            }
        }
        return false;
    };
    int differing = 0;
    for (unsigned y = 0; y < silent.getSize().y; ++y) {
        for (unsigned x = 0; x < silent.getSize().x; ++x) {
            if (!underAMark(x, y) && !pixelNear(silent.getPixel(x, y), expected(x, y))) {
                ++differing;
            }
        }
    }
    EXPECT_EQ(differing, 0);
    for (const LabelBox& box : plan.numbers) {
        for (int y = box.top; y < box.top + box.height; ++y) {
            for (int x = box.left; x < box.left + box.width; ++x) {
                ASSERT_FALSE(underAMark(static_cast<unsigned>(x), static_cast<unsigned>(y)));
            }
        }
    }
    closeAndExpectCleanEnd(*app, window);
}

} // namespace
