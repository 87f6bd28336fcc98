// The plans of the test layouts: every speaker's number readable, none hiding another or a speaker.
#include "layout/LayoutFileReader.h"
#include "painting/LayoutPlan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// The comparisons are strict, so boxes that only share an edge do not meet: with one at left 0 and
// width 10 and another at left 10, 10 < 10 is false.
bool meet(const LabelBox& a, const LabelBox& b) {
    return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
           b.top < a.top + a.height;
}

// Measures to the nearest point of the box, and is 0 for a point inside it or on its edge. For a
// box with left 10 and width 20 and a point at x 36, dx is max(-26, 0, 6) = 6; with dy 8 the
// distance is 10.
float distance(const LabelBox& box, MeterPosition p) {
    const float dx =
        std::max({static_cast<float>(box.left) - p.x, 0.0f, p.x - static_cast<float>(box.left + box.width)});
    const float dy =
        std::max({static_cast<float>(box.top) - p.y, 0.0f, p.y - static_cast<float>(box.top + box.height)});
    return std::hypot(dx, dy);
}

class LayoutPlanOf : public testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        const LayoutReading reading = readLayoutFile(std::string(LAYOUTS_DIR) + "/" + GetParam());
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test plans a layout
        // that was not read.
        ASSERT_TRUE(reading.layout.has_value()) << reading.refusal;
        layout = *reading.layout;
    }
    SpeakerLayout layout;
};

TEST_P(LayoutPlanOf, PutsEveryNumberInTheWindowClearOfSpeakersLabelsAndEachOther) {
    const LayoutPlan plan = planLayout(layout);
    // Fatal, because the loops below use one index for both vectors.
    ASSERT_EQ(plan.numbers.size(), plan.speakers.size());
    const LabelBox reserved[] = {kPlanTitleBox, kPlanLegendBox, plan.frontLabel, plan.earLevelLabel};
    for (std::size_t n = 0; n < plan.numbers.size(); ++n) {
        const LabelBox& box = plan.numbers[n];
        const std::string which = "number " + plan.speakers[n].number;
        EXPECT_TRUE(box.left >= 0 && box.top >= 0 && box.left + box.width <= kWindowWidth &&
                    box.top + box.height <= kWindowHeight)
            << which;
        for (const LabelBox& other : reserved) {
            EXPECT_FALSE(meet(box, other)) << which;
        }
        for (std::size_t m = 0; m < plan.numbers.size(); ++m) {
            EXPECT_TRUE(m == n || !meet(box, plan.numbers[m]))
                << which << " meets " << plan.speakers[m].number;
            // Unlike the check above, this one includes m == n: a number must also stay clear of
            // its own speaker's marker.
            EXPECT_GE(distance(box, plan.speakers[m].at), kPlanMarkerRadius + 1.0f)
                << which << " covers speaker " << plan.speakers[m].number;
        }
    }
    EXPECT_FALSE(meet(plan.earLevelLabel, plan.frontLabel));
}

// The numbers are the file's channel numbers, of the real speakers only.
TEST_P(LayoutPlanOf, NumbersTheRealSpeakersAsTheFileDoes) {
    const LayoutPlan plan = planLayout(layout);
    std::vector<std::string> expected;
    for (const Speaker& s : layout.speakers) {
        if (!s.imaginary) {
            expected.push_back(std::to_string(s.channel));
        }
    }
    std::vector<std::string> numbers;
    for (const PlanSpeaker& s : plan.speakers) {
        numbers.push_back(s.number);
    }
    // Comparing whole vectors also fixes the order: the plan must list the speakers as the layout
    // does, with the imaginary ones left out.
    EXPECT_EQ(numbers, expected);
}

INSTANTIATE_TEST_SUITE_P(Layouts, LayoutPlanOf, testing::Values("ring8.json", "dome21.json", "dome64.json"),
                         [](const testing::TestParamInfo<const char*>& c) {
                             // GoogleTest allows no dot in a test name, so "ring8.json" becomes
                             // "ring8".
                             const std::string file = c.param;
                             return file.substr(0, file.find('.'));
                         });

} // namespace
