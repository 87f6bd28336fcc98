// The levels and layout as the page and other clients read them.
#include "web/ViewJson.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

namespace {

TEST(ViewJson, LevelsAreRoundedToTheReadoutsDecimalAndUnreadOnesAreNull) {
    LevelSnapshot snapshot;
    snapshot.running = true;
    // A quiet level everywhere, so that the entries set below stand out and entry 0 shows an
    // untouched one.
    snapshot.levels.fill(-70.0f);
    snapshot.levels[5] = 20.0f * std::log10(0.5f); // -6.02
    snapshot.levels[6] = -0.04f;
    // 12.25 is exact in binary and lies midway between two tenths, so it settles how a tie goes:
    // away from zero, to -12.3.
    snapshot.levels[7] = -12.25f;
    // JSON has no NaN, so a level that was not read has to become null.
    snapshot.levels[8] = std::numeric_limits<float>::quiet_NaN();
    snapshot.overs[9] = 3;
    snapshot.bands[5] = 7;
    // The age goes in as milliseconds and comes out in seconds: 1234 becomes 1.234. With nullopt
    // it is null, as a later test shows.
    const nlohmann::json json =
        nlohmann::json::parse(levelsJson("peakwatch", snapshot, std::chrono::milliseconds(1234)));
    EXPECT_EQ(json["client"], "peakwatch");
    EXPECT_EQ(json["running"], true);
    ASSERT_EQ(json["levels"].size(), 64u);
    EXPECT_EQ(json["levels"][5], -6.0);
    EXPECT_EQ(json["levels"][6], 0.0);
    EXPECT_EQ(json["levels"][7], -12.3);
    EXPECT_TRUE(json["levels"][8].is_null());
    EXPECT_EQ(json["levels"][0], -70.0);
    EXPECT_EQ(json["overs"][9], 3);
    EXPECT_EQ(json["bands"][5], 7);
    EXPECT_EQ(json["held"].size(), 64u);
    EXPECT_EQ(json["highest"].size(), 64u);
    EXPECT_EQ(json["age"], 1.234);
    // The text itself shows one decimal, as a person reading /levels.json expects.
    EXPECT_NE(levelsJson("peakwatch", snapshot, std::nullopt).find("[-70.0,"), std::string::npos);
}

// Both settings are run, so a unit fixed to either one would fail.
TEST(ViewJson, TheHighestLevelsSayWhetherTheyAreSampleOrTruePeaks) {
    for (const bool truePeak : {false, true}) {
        LevelSnapshot snapshot;
        snapshot.truePeak = truePeak;
        const nlohmann::json json = nlohmann::json::parse(levelsJson("peakwatch", snapshot, std::nullopt));
        EXPECT_EQ(json["highest_unit"], truePeak ? "dBTP" : "dB");
    }
}

TEST(ViewJson, AClientNameThatIsNoUtf8StillGivesValidJson) {
    // The byte 0xff never occurs in UTF-8, and nlohmann's dump throws on such text unless told
    // otherwise. The name must therefore be made valid on the way out, so that one odd client name
    // does not cost the whole answer.
    const std::string text = levelsJson(std::string("dome\xff", 5), LevelSnapshot{}, std::nullopt);
    EXPECT_TRUE(nlohmann::json::accept(text)) << text;
    EXPECT_TRUE(nlohmann::json::parse(text)["age"].is_null());
}

TEST(ViewJson, LayoutListsEachSpeakerWithItsChannel) {
    // The quotes in the second label test the escaping, and 12.5 shows that a coordinate keeps its
    // fraction.
    const ViewLayout layout{601, 451, {{0, "0", 258, 222}, {1, "front \"left\"", 12.5f, 0}}, {}, {}};
    const nlohmann::json json = nlohmann::json::parse(layoutJson(layout));
    EXPECT_EQ(json["width"], 601);
    EXPECT_EQ(json["height"], 451);
    ASSERT_EQ(json["speakers"].size(), 2u);
    EXPECT_EQ(json["speakers"][1],
              nlohmann::json({{"channel", 1}, {"label", "front \"left\""}, {"x", 12.5}, {"y", 0}}));
}

} // namespace
