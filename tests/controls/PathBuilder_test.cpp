/*
 * Checks how the open groups and a control's label are joined into an address. Opening a group
 * pushes its label, closing one pops the latest, and building a path leaves the stack as it was.
 * The table covers single addresses, and the tests after it cover nesting and a processor's whole
 * description.
 */
#include "processing/mydsp.h"

#include "support/RecordingUI.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

struct PathCase {
    std::vector<std::string> groups;
    std::string label;
    std::string address;
};

void PrintTo(const PathCase& c, std::ostream* os) {
    *os << '"' << c.address << '"';
}

class PathBuilderAddress : public testing::TestWithParam<PathCase> {};

TEST_P(PathBuilderAddress, JoinsGroupsAndLabelAndTurnsSpacesIntoUnderscores) {
    RecordingUI ui;
    for (const std::string& group : GetParam().groups) {
        ui.openVerticalBox(group.c_str());
    }
    EXPECT_EQ(ui.buildPath(GetParam().label), GetParam().address);
}

// Only spaces are replaced; slashes and tabs pass through. Different labels can therefore share an
// address, as "one two" and "one_two" do. An empty group still adds its slash, which gives
// "//Low_Cut".
INSTANTIATE_TEST_SUITE_P(Addresses, PathBuilderAddress,
                         testing::Values(PathCase{{}, "gain", "/gain"},
                                         PathCase{{"Master Bus", "EQ"}, "gain", "/Master_Bus/EQ/gain"},
                                         PathCase{{""}, "Low Cut", "//Low_Cut"},
                                         PathCase{{" pad "}, " level ", "/_pad_/_level_"},
                                         PathCase{{"a/b"}, "c\td", "/a/b/c\td"}, PathCase{{}, "", "/"},
                                         PathCase{{"x"}, "one two", "/x/one_two"},
                                         PathCase{{"x"}, "one_two", "/x/one_two"}));

TEST(PathBuilder, EveryGroupKindPushesAndCloseBoxPops) {
    RecordingUI ui;
    ui.openTabBox("tab");
    ui.openHorizontalBox("row");
    ui.openVerticalBox("column");
    EXPECT_EQ(ui.buildPath("x"), "/tab/row/column/x");
    ui.closeBox();
    EXPECT_EQ(ui.buildPath("x"), "/tab/row/x");
    ui.closeBox();
    ui.closeBox();
    EXPECT_EQ(ui.buildPath("x"), "/x");
    ui.closeBox(); // nothing open: tolerated
    EXPECT_TRUE(ui.openGroups().empty());
}

TEST(PathBuilder, GroupStackIsEmptyAfterAFullDescription) {
    mydsp meter;
    RecordingUI ui;
    meter.buildUserInterface(&ui);
    EXPECT_TRUE(ui.openGroups().empty());
    // A group left open by the description would show up as a prefix before "/after".
    EXPECT_EQ(ui.buildPath("after"), "/after");
}

} // namespace
