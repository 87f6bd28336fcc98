#include "CountingItem.h"

#include "sync/uiGroupItem.h"

#include <gtest/gtest.h>

#include <array>

namespace {

TEST(UiGroupItem, CopiesIntoItsZonesWhoseItemsCatchUpOnTheNextPass) {
    TestGUI gui;
    // The watched zone lies above its copies, so a pass visits the copies before the group item
    // writes them: only the next pass can show them changed.
    std::array<float, 4> zones{};
    float* panel = &zones[3];
    auto* group = new uiGroupItem(&gui, panel);
    std::array<CountingItem*, 3> copies{};
    for (std::size_t i = 0; i < copies.size(); ++i) {
        group->addZone(&zones[i]);
        copies[i] = new CountingItem(&gui, &zones[i]);
    }
    gui.updateAllZones(); // every cache leaves the sentinel
    for (CountingItem* copy : copies) {
        ASSERT_EQ(copy->reflects, 1);
    }

    storeZone(panel, 0.75f);
    gui.updateAllZones();
    for (std::size_t i = 0; i < copies.size(); ++i) {
        EXPECT_EQ(zones[i], 0.75f) << "zone " << i;
        EXPECT_EQ(copies[i]->reflects, 1) << "zone " << i;
    }
    EXPECT_EQ(group->cache(), 0.75);

    gui.updateAllZones();
    for (std::size_t i = 0; i < copies.size(); ++i) {
        EXPECT_EQ(copies[i]->reflects, 2) << "zone " << i;
        EXPECT_EQ(copies[i]->cache(), 0.75) << "zone " << i;
    }
}

} // namespace
