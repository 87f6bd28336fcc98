// What is drawn over the marks, as a user sees it: the speakers' numbers and the over rings.
#include "dome/MeterLayout.h"

#include "AppUnderTest.h"
#include "JackTestClient.h"

#include <SFML/Graphics/Image.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <regex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using namespace std::chrono_literals;

int brightness(sf::Color c) {
    return (c.r + c.g + c.b) / 3;
}

struct LabelCase {
    const char* name;
    std::vector<std::string> leftOut;
    double atLeast; // share of the numbers' pixels that keep their silent colour
    double below;
};

class SpeakerNumbers : public AppUnderTest, public testing::WithParamInterface<LabelCase> {};

// All 64 inputs at full scale light every speaker's largest mark. With the numbers' overlay nearly
// every pixel of the numbers keeps the colour it has in silence; without it the marks hide most.
TEST_P(SpeakerNumbers, StayReadableWithEverySpeakerAtFullScale) {
    sf::Image labels;
    ASSERT_TRUE(labels.loadFromFile(std::string(IMAGES_DIR) + "/labels.png"));
    // The numbers' ink: opaque and light, unlike their dark outline.
    std::vector<sf::Vector2u> ink;
    for (unsigned y = 0; y < labels.getSize().y; ++y) {
        for (unsigned x = 0; x < labels.getSize().x; ++x) {
            if (labels.getPixel(x, y).a == 255 && brightness(labels.getPixel(x, y)) > 100) {
                ink.push_back({x, y});
            }
        }
    }
    ASSERT_GT(ink.size(), 64u * 10u) << "every number has ink";

    const PictureFolder folder(GetParam().leftOut);
    auto app = launch({}, {}, folder.path());
    ASSERT_TRUE(app->waitForOutput("Morva is Running =1", kStartMs)) << app->output() << app->errors();
    const Window window = waitForWindow(*app);
    ASSERT_NE(window, 0u);
    std::this_thread::sleep_for(1500ms); // the start-up reading has fallen to the floor
    const auto silent = probe.capture(window);
    ASSERT_TRUE(silent.has_value());

    JackTestClient source(jacktest::uniqueClientName("dg_full"), 0, 64);
    for (int n = 0; n < 64; ++n) {
        source.playTone(n, 1.0f);
    }
    ASSERT_TRUE(source.activate());
    for (int n = 0; n < 64; ++n) {
        ASSERT_TRUE(jacktest::connect(source.outputName(n), "peakwatch:in_" + std::to_string(n)));
    }
    std::this_thread::sleep_for(1s);
    const auto loud = probe.capture(window);
    ASSERT_TRUE(loud.has_value());
    ASSERT_TRUE(pixels.shows(*loud, 7, 11)) << "every speaker is lit";

    std::size_t kept = 0;
    for (const sf::Vector2u& p : ink) {
        kept += pixelNear(loud->getPixel(p.x, p.y), silent->getPixel(p.x, p.y), 6) ? 1 : 0;
    }
    const double share = static_cast<double>(kept) / static_cast<double>(ink.size());
    EXPECT_GE(share, GetParam().atLeast);
    EXPECT_LT(share, GetParam().below);
    closeAndExpectCleanEnd(*app, window);
}

INSTANTIATE_TEST_SUITE_P(Overlay, SpeakerNumbers,
                         testing::Values(LabelCase{"Drawn", {}, 0.9, 1.01},
                                         LabelCase{"Missing", {"labels.png"}, 0.0, 0.5}),
                         [](const testing::TestParamInfo<LabelCase>& c) {
                             return std::string(c.param.name);
                         });

class OverRing : public AppUnderTest {
protected:
    // Starts the program with `arguments` and a client whose output k feeds input inputs[k], and
    // waits out the start-up reading.
    void startFeeding(const std::string& clientStem, const std::vector<int>& inputs,
                      const std::vector<std::string>& arguments = {}) {
        app = launch(arguments);
        ASSERT_TRUE(app->waitForOutput("Morva is Running =1", kStartMs)) << app->output() << app->errors();
        window = waitForWindow(*app);
        ASSERT_NE(window, 0u);
        source = std::make_unique<JackTestClient>(jacktest::uniqueClientName(clientStem), 0,
                                                  static_cast<int>(inputs.size()));
        ASSERT_TRUE(source->activate());
        for (std::size_t k = 0; k < inputs.size(); ++k) {
            ASSERT_TRUE(jacktest::connect(source->outputName(static_cast<int>(k)),
                                          "peakwatch:in_" + std::to_string(inputs[k])));
        }
        std::this_thread::sleep_for(1500ms);
    }

    bool ringShown(const RingPixel& ring) {
        const auto shot = probe.capture(window);
        return shot && shows(*shot, ring);
    }

    std::unique_ptr<ChildProcess> app;
    Window window = 0;
    std::unique_ptr<JackTestClient> source;
};

// What the exit lines give for the times of a speaker's first and last over.
const std::string kIsoTime = R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}[+-]\d\d:\d\d)";
const std::string kFirstAndLast = "first " + kIsoTime + ", last " + kIsoTime;

// 0.2 s at full scale latches a ring that outlasts the signal; R clears every ring, a click on a
// speaker clears that one alone; at exit each speaker that went over has its line, in channel
// order, before the last running line.
TEST_F(OverRing, LatchesUntilResetByKeyOrClickAndIsReportedAtExit) {
    constexpr int kFirst = 7;
    constexpr int kSecond = 50;
    const RingPixel first = overRingPixel(kFirst);
    const RingPixel second = overRingPixel(kSecond);
    ASSERT_NO_FATAL_FAILURE(startFeeding("dg_over", {kFirst, kSecond}));
    EXPECT_FALSE(ringShown(first)) << "the start-up reading of 0 dB latches nothing";

    auto burst = [&](int output) {
        source->playTone(output, 1.0f);
        std::this_thread::sleep_for(200ms);
        source->playTone(output, 0.0f);
    };
    burst(0);
    std::this_thread::sleep_for(3s);
    EXPECT_TRUE(ringShown(first)) << "3 s after the over";
    EXPECT_FALSE(ringShown(second));
    ASSERT_TRUE(pressKey(window, "r"));
    std::this_thread::sleep_for(300ms);
    EXPECT_FALSE(ringShown(first)) << "R resets";

    burst(0);
    burst(1);
    std::this_thread::sleep_for(500ms);
    EXPECT_TRUE(ringShown(first));
    EXPECT_TRUE(ringShown(second));
    ASSERT_TRUE(pointAt(window, static_cast<int>(kMeterLayout[kFirst].x) + 2,
                        static_cast<int>(kMeterLayout[kFirst].y) - 1, true));
    std::this_thread::sleep_for(300ms);
    EXPECT_FALSE(ringShown(first)) << "a click resets the speaker clicked";
    EXPECT_TRUE(ringShown(second)) << "and no other";

    closeAndExpectCleanEnd(*app, window);
    const std::string& out = app->output();
    const std::regex expected("over: in_7: 2 times, highest \\+0\\.0 dB, " + kFirstAndLast +
                              "\nover: in_50: 1 times, highest \\+0\\.0 dB, " + kFirstAndLast +
                              "\nMorva is Running =0\n");
    EXPECT_TRUE(std::regex_search(out, expected)) << out;
}

// A tone whose samples all stay 3 dB below the threshold reaches it between them: with --true-peak
// that latches the ring, which outlasts the tone, and is reported in dBTP at exit; without it
// nothing latches. (The tone starts from silence, whose step rings a little higher still.)
TEST_F(OverRing, LatchesBetweenQuieterSamplesOnlyWithTruePeak) {
    constexpr int kSpeaker = 7;
    const float threeDbBelowFullScale = std::pow(10.0f, -3.0f / 20.0f);
    for (const bool truePeak : {true, false}) {
        ASSERT_NO_FATAL_FAILURE(
            startFeeding("dg_truepeak", {kSpeaker},
                         truePeak ? std::vector<std::string>{"--true-peak"} : std::vector<std::string>{}));
        source->playQuarterRateTone(0, threeDbBelowFullScale);
        std::this_thread::sleep_for(300ms);
        source->playQuarterRateTone(0, 0.0f);
        std::this_thread::sleep_for(1500ms);
        EXPECT_EQ(ringShown(overRingPixel(kSpeaker)), truePeak) << "--true-peak " << truePeak;
        closeAndExpectCleanEnd(*app, window);
        const std::string& out = app->output();
        if (truePeak) {
            const std::regex line("over: in_7: 1 times, highest \\+0\\.[0-9] dBTP, " + kFirstAndLast +
                                  "\nMorva is Running =0\n");
            EXPECT_TRUE(std::regex_search(out, line)) << out;
        } else {
            EXPECT_EQ(out.find("over: in_7"), std::string::npos) << out;
        }
        source.reset();
        app.reset();
    }
}

// A single full-scale sample has fallen by the end of its block and further by the next frame; it
// is an over all the same, and a single sample just below the threshold is none.
TEST_F(OverRing, LatchesOnASingleSampleAtFullScale) {
    constexpr int kClicked = 23;
    constexpr int kBelow = 40;
    ASSERT_NO_FATAL_FAILURE(startFeeding("dg_click", {kClicked, kBelow}));

    source->playClick(0, -1.0f);
    source->playClick(1, 0.944f); // -0.5 dB
    std::this_thread::sleep_for(1s);
    EXPECT_TRUE(ringShown(overRingPixel(kClicked)));
    EXPECT_FALSE(ringShown(overRingPixel(kBelow)));

    closeAndExpectCleanEnd(*app, window);
    const std::string& out = app->output();
    EXPECT_TRUE(std::regex_search(out, std::regex("over: in_23: 1 times, highest \\+0\\.0 dB, " +
                                                  kFirstAndLast + "\nMorva is Running =0\n")))
        << out;
    EXPECT_EQ(out.find("over: in_40"), std::string::npos) << out;
}

using Readouts = AppUnderTest;

// Hovering over a speaker shows a panel beside it whose text follows the level; D writes a level
// beside every speaker and takes them away again; H and ? show the keys, Esc hides them.
TEST_F(Readouts, FollowTheMouseAndTheKeys) {
    constexpr int kChannel = 5;
    const int x = static_cast<int>(kMeterLayout[kChannel].x);
    const int y = static_cast<int>(kMeterLayout[kChannel].y);
    const sf::IntRect beside(x + 8, y - 50, 150, 100);
    const sf::IntRect whole(0, 0, kWindowWidth, kWindowHeight);
    auto app = launch();
    ASSERT_TRUE(app->waitForOutput("Morva is Running =1", kStartMs)) << app->output() << app->errors();
    EXPECT_EQ(app->errors().find("is not installed"), std::string::npos) << app->errors();
    const Window window = waitForWindow(*app);
    ASSERT_NE(window, 0u);
    JackTestClient source(jacktest::uniqueClientName("dg_readout"), 0, 1);
    source.playTone(0, 0.25f); // -12 dB
    ASSERT_TRUE(source.activate());
    ASSERT_TRUE(jacktest::connect(source.outputName(0), "peakwatch:in_" + std::to_string(kChannel)));
    ASSERT_TRUE(pointAt(window, 300, 400)); // on the plan, near no speaker
    std::this_thread::sleep_for(1500ms);
    auto shot = [&] {
        std::this_thread::sleep_for(300ms);
        return probe.capture(window).value_or(sf::Image());
    };
    const sf::Image plain = shot();
    ASSERT_EQ(plain.getSize(), sf::Vector2u(kWindowWidth, kWindowHeight));

    ASSERT_TRUE(pointAt(window, x + 2, y + 1));
    const sf::Image hovered = shot();
    EXPECT_GT(changedPixels(plain, hovered, beside), 1500) << "a panel beside the speaker";
    EXPECT_LT(changedPixels(plain, hovered, whole), changedPixels(plain, hovered, beside) + 50)
        << "and nothing elsewhere";
    source.playTone(0, 0.178f); // -15 dB: the same band, so only the panel's text can change
    const sf::Image quieter = shot();
    EXPECT_GT(changedPixels(hovered, quieter, beside), 20) << "the panel's level follows";
    source.playTone(0, 0.25f);
    ASSERT_TRUE(pointAt(window, 300, 400));
    std::this_thread::sleep_for(1s);
    EXPECT_LT(changedPixels(plain, shot(), whole), 50) << "the panel goes with the mouse";

    ASSERT_TRUE(pressKey(window, "d"));
    const sf::Image readouts = shot();
    int speakersWithReadout = 0;
    for (const MeterPosition& p : kMeterLayout) {
        const sf::IntRect below(static_cast<int>(p.x) - 10, static_cast<int>(p.y) + 5, 20, 13);
        speakersWithReadout += changedPixels(plain, readouts, below) >= 5 ? 1 : 0;
    }
    EXPECT_GE(speakersWithReadout, 60);
    ASSERT_TRUE(pressKey(window, "d"));
    EXPECT_LT(changedPixels(plain, shot(), whole), 50) << "D again takes them away";

    const sf::IntRect middle(kWindowWidth / 2 - 60, 100, 120, 40);
    for (const char* key : {"h", "question"}) {
        ASSERT_TRUE(pressKey(window, key));
        EXPECT_GT(changedPixels(plain, shot(), middle), 1500) << key << " shows the keys";
        ASSERT_TRUE(pressKey(window, key == std::string("h") ? "h" : "Escape"));
        EXPECT_LT(changedPixels(plain, shot(), whole), 50) << "and hides them again";
    }
    closeAndExpectCleanEnd(*app, window);
}

} // namespace
