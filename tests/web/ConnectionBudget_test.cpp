// What the web view may hold open within the open-file limit, with room kept for JACK's rejoin.
#include "web/ConnectionBudget.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct BudgetCase {
    const char* what;
    std::size_t fileLimit;
    std::size_t filesOpen;
    std::size_t viewersAsked;
    std::size_t connections;
    std::size_t viewers;
};

class Budget : public testing::TestWithParam<BudgetCase> {};

TEST_P(Budget, KeepsTheFilesTheMeterNeedsAndSharesTheRest) {
    const BudgetCase& c = GetParam();
    const ConnectionBudget budget = connectionBudget(c.fileLimit, c.filesOpen, c.viewersAsked, 768);
    EXPECT_EQ(budget.connections, c.connections);
    EXPECT_EQ(budget.viewers, c.viewers);
    EXPECT_LE(budget.connections + budget.viewers + c.filesOpen + kFilesKept,
              std::max(c.fileLimit, c.filesOpen + kFilesKept));
}

INSTANTIATE_TEST_SUITE_P(
    Limits, Budget,
    testing::Values(BudgetCase{"Ample", 20000, 20, 32, 768, 32},
                    // The usual soft limit: all of it was taken before, and JACK could not rejoin.
                    BudgetCase{"TheUsualLimitWithTheMostViewers", 1024, 20, 256, 684, 256},
                    BudgetCase{"ShortViewersKeepHalf", 200, 16, 256, 60, 60},
                    BudgetCase{"ShortFewViewersAsked", 200, 16, 8, 112, 8},
                    BudgetCase{"NoRoomAtAll", 64, 30, 32, 0, 0}),
    [](const testing::TestParamInfo<BudgetCase>& c) { return std::string(c.param.what); });

} // namespace
