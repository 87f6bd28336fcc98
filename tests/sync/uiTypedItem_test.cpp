#include "CountingItem.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>

namespace {

const float kNaN = std::numeric_limits<float>::quiet_NaN();

std::uint32_t bits(double value) {
    return std::bit_cast<std::uint32_t>(static_cast<float>(value));
}

struct ModifyCase {
    const char* name;
    float zoneBefore;
    float value;  // given to A's modifyZone
    bool written; // the zone then holds the value's bits, else it keeps its own
    int aReflects;
    int bReflects;
};

void PrintTo(const ModifyCase& c, std::ostream* os) {
    *os << c.name;
}

class ModifyZone : public testing::TestWithParam<ModifyCase> {};

// A and B share one zone; B still holds the initial sentinel, so any update of the zone reflects it.
TEST_P(ModifyZone, WritesANewValueAndReflectsOnlyTheOtherItems) {
    const ModifyCase& c = GetParam();
    TestGUI gui;
    float zone = c.zoneBefore;
    auto* a = new CountingItem(&gui, &zone);
    auto* b = new CountingItem(&gui, &zone);

    a->modifyZone(c.value);

    EXPECT_EQ(bits(a->cache()), bits(c.value));
    EXPECT_EQ(bits(zone), bits(c.written ? c.value : c.zoneBefore));
    EXPECT_EQ(a->reflects, c.aReflects);
    EXPECT_EQ(b->reflects, c.bReflects);
    if (c.bReflects > 0) {
        EXPECT_EQ(bits(b->cache()), bits(c.value));
    }
}

INSTANTIATE_TEST_SUITE_P(Values, ModifyZone,
                         testing::Values(ModifyCase{"new_value", 0.0f, 0.5f, true, 0, 1},
                                         ModifyCase{"same_value", 0.5f, 0.5f, false, 0, 0},
                                         // Ordered equality: -0 equals +0, so the zone keeps its +0.
                                         ModifyCase{"negative_zero_on_zero", 0.0f, -0.0f, false, 0, 0},
                                         // NaN equals nothing, not even A's own cache: the zone is written
                                         // and A is reflected along with B.
                                         ModifyCase{"nan", kNaN, kNaN, true, 1, 1}),
                         [](const testing::TestParamInfo<ModifyCase>& c) {
                             return std::string(c.param.name);
                         });

TEST(UiTypedItem, StartsWithTheSentinelCache) {
    TestGUI gui;
    float zone = 0.0f;
    auto* item = new CountingItem(&gui, &zone);
    EXPECT_EQ(bits(item->cache()), 0xC7F12054u);
}

} // namespace
