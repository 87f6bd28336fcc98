#include "CountingItem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <limits>
#include <list>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

const float kNaN = std::numeric_limits<float>::quiet_NaN();

struct PassCase {
    const char* name;
    float zone;
    int firstPass; // reflections of each item
    int secondPass;
};

void PrintTo(const PassCase& c, std::ostream* os) {
    *os << c.name;
}

class UpdateAllZones : public testing::TestWithParam<PassCase> {};

TEST_P(UpdateAllZones, ReflectsItemsWhoseCacheDiffersFromTheZone) {
    const PassCase& c = GetParam();
    TestGUI gui;
    float zone = c.zone;
    const std::array<CountingItem*, 2> items{new CountingItem(&gui, &zone), new CountingItem(&gui, &zone)};

    gui.updateAllZones();
    for (CountingItem* item : items) {
        EXPECT_EQ(item->reflects, c.firstPass);
    }
    gui.updateAllZones();
    for (CountingItem* item : items) {
        EXPECT_EQ(item->reflects, c.firstPass + c.secondPass);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Zones, UpdateAllZones,
    testing::Values(PassCase{"ordinary", 0.25f, 1, 0},
                    // A zone holding the initial cache value looks unchanged to new items.
                    PassCase{"sentinel", uiTypedItem<float>::kInitialCache, 0, 0},
                    PassCase{"nan", kNaN, 1, 1}),
    [](const testing::TestParamInfo<PassCase>& c) { return std::string(c.param.name); });

struct ReadOnceCase {
    const char* name;
    void (*pass)(TestGUI& gui, float* zone);
};

void PrintTo(const ReadOnceCase& c, std::ostream* os) {
    *os << c.name;
}

class ZoneReadOnce : public testing::TestWithParam<ReadOnceCase> {};

// The first item writes its own zone while it is reflected; the second, whose cache matches the
// value the pass started with, must still be compared with that value.
TEST_P(ZoneReadOnce, AReflectZoneThatWritesTheZoneDoesNotChangeTheComparedValue) {
    TestGUI gui;
    float zone = 1.0f;
    auto* writer = new CountingItem(&gui, &zone);
    auto* watcher = new CountingItem(&gui, &zone);
    writer->onReflect = [&zone] { storeZone(&zone, 5.0f); };
    watcher->modifyZone(1.0f); // the zone already holds it: only the cache moves

    GetParam().pass(gui, &zone);

    EXPECT_EQ(writer->reflects, 1);
    EXPECT_EQ(watcher->reflects, 0);
    EXPECT_EQ(zone, 5.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Passes, ZoneReadOnce,
    testing::Values(ReadOnceCase{"updateZone", [](TestGUI& gui, float* zone) { gui.updateZone(zone); }},
                    ReadOnceCase{"updateAllZones", [](TestGUI& gui, float*) { gui.updateAllZones(); }}),
    [](const testing::TestParamInfo<ReadOnceCase>& c) { return std::string(c.param.name); });

TEST(GUI, UpdateZoneOfAnUnregisteredZoneChangesNothingAndAddsNoEntry) {
    TestGUI gui;
    std::array<float, 2> zones{1.0f, 2.0f};
    auto* item = new CountingItem(&gui, &zones[0]);

    gui.updateZone(&zones[1]);
    EXPECT_EQ(item->reflects, 0);
    EXPECT_EQ(gui.zoneCount(), 1u);

    gui.updateAllZones();
    EXPECT_EQ(item->reflects, 1);
}

TEST(GUI, DestructionDeletesPlainItemsInZoneOrderAndLeavesOwnedOnes) {
    std::vector<std::string> destroyed;
    std::array<float, 2> zones{};
    std::unique_ptr<CountingOwnedItem> owned;
    {
        TestGUI gui;
        new CountingItem(&gui, &zones[1], "high", &destroyed);
        owned = std::make_unique<CountingOwnedItem>(&gui, &zones[1], "owned", &destroyed);
        new CountingItem(&gui, &zones[0], "low", &destroyed);
    }
    EXPECT_EQ(destroyed, (std::vector<std::string>{"low", "high"}));
    EXPECT_TRUE(GUI::fGuiList.empty());
    owned.reset();
    EXPECT_EQ(destroyed.back(), "owned");
}

// Slots are constructed out of address order, so list order cannot be mistaken for address order.
TEST(GUI, UpdateAllGuisVisitsLiveGuisInConstructionOrder) {
    std::array<std::optional<TestGUI>, 3> guis;
    std::array<float, 3> zones{};
    std::vector<int> visits;
    const auto build = [&](int slot) {
        guis[slot].emplace();
        auto* item = new CountingItem(&*guis[slot], &zones[slot]);
        item->onReflect = [&visits, slot] { visits.push_back(slot); };
    };
    build(2);
    build(0);
    build(1);

    GUI::updateAllGuis();
    EXPECT_EQ(visits, (std::vector<int>{2, 0, 1}));

    guis[0].reset();
    EXPECT_EQ(GUI::fGuiList, (std::list<GUI*>{&*guis[2], &*guis[1]}));
    visits.clear();
    std::fill(zones.begin(), zones.end(), 1.0f);
    GUI::updateAllGuis(); // would touch freed items if the destroyed GUI were still listed
    EXPECT_EQ(visits, (std::vector<int>{2, 1}));
}

} // namespace
