/*
 * Sends dated changes through items that share a zone and checks who frees the ring, what a full
 * or missing ring does, and that neither the zone nor any cache moves. Each change goes from
 * modifyZone(date, value) into the ring that GUI::gTimedZoneMap holds under the zone's address,
 * and drain takes it out again. That map is global, so a test leaves it empty for the next one
 * only because its GUIs delete their items when they go.
 */
#include "CountingItem.h"

#include "sync/DatedControl.h"
#include "sync/uiTimedItem.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using CountingTimedItem = Counting<uiTimedItem>;

const std::string kWriteError = "ringbuffer_write error DatedControl\n";

// Uses find because operator[] would insert a null entry for a missing zone and spoil the checks
// on the map's size and emptiness.
ringbuffer_t* ringOf(float* zone) {
    const auto entry = GUI::gTimedZoneMap.find(zone);
    return entry == GUI::gTimedZoneMap.end() ? nullptr : entry->second;
}

// Takes every whole record out of the ring, as a consumer would.
std::vector<std::pair<double, float>> drain(ringbuffer_t* rb) {
    std::vector<std::pair<double, float>> records;
    char bytes[sizeof(DatedControl)];
    // A short read, 0 bytes once the ring is empty, ends the loop.
    while (ringbuffer_read(rb, bytes, sizeof bytes) == sizeof bytes) {
        DatedControl record(0, 0);
        // Copied rather than cast, since the char array need not be aligned for a DatedControl.
        std::memcpy(&record, bytes, sizeof record);
        records.emplace_back(record.fDate, record.fValue);
    }
    return records;
}

// The items live in two GUIs so that either can go first; the sanitizer build catches a ring
// that is freed twice, used after it is freed, or never freed.
TEST(UiTimedItem, ItemsOfOneZoneShareOneRingThatOnlyItsCreatorFrees) {
    float zone = 0.0f;
    std::optional<TestGUI> older;
    std::optional<TestGUI> newer;
    older.emplace();
    newer.emplace();
    auto* creator = new CountingTimedItem(&*older, &zone);
    ringbuffer_t* ring = ringOf(&zone);
    ASSERT_NE(ring, nullptr);
    auto* sharer = new CountingTimedItem(&*newer, &zone);
    EXPECT_EQ(ringOf(&zone), ring);
    EXPECT_EQ(GUI::gTimedZoneMap.size(), 1u);

    // The two items take turns, so the dates come out as 1, 2, 3 only if both write to the same
    // ring.
    creator->modifyZone(1.0, 0.25f);
    sharer->modifyZone(2.0, 0.5f);
    creator->modifyZone(3.0, 0.75f);
    using Record = std::pair<double, float>;
    EXPECT_EQ(drain(ring), (std::vector<Record>{{1.0, 0.25f}, {2.0, 0.5f}, {3.0, 0.75f}}));

    // The sharer goes first and must leave the map entry in place; the creator's end then removes
    // it.
    newer.reset();
    EXPECT_EQ(ringOf(&zone), ring);
    older.reset();
    EXPECT_EQ(ringOf(&zone), nullptr);
}

TEST(UiTimedItem, AnItemThatOutlivesItsZonesRingLosesDatedChangesWithTheMessage) {
    float zone = 0.5f;
    std::optional<TestGUI> older;
    older.emplace();
    TestGUI newer;
    new CountingTimedItem(&*older, &zone);
    auto* sharer = new CountingTimedItem(&newer, &zone);
    older.reset();
    ASSERT_EQ(ringOf(&zone), nullptr);

    testing::internal::CaptureStderr();
    sharer->modifyZone(1.0, 0.75f);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), kWriteError);
    // The refused change is not written straight to the zone instead, and the failed lookup adds
    // no map entry.
    EXPECT_EQ(zone, 0.5f);
    EXPECT_TRUE(GUI::gTimedZoneMap.empty());
}

// 8191 bytes of capacity: 511 records and 15 bytes, which a record never partly takes.
TEST(UiTimedItem, AFullRingRefusesWholeRecordsWithTheMessage) {
    TestGUI gui;
    float zone = 0.0f;
    auto* item = new CountingTimedItem(&gui, &zone);
    ringbuffer_t* ring = ringOf(&zone);
    ASSERT_NE(ring, nullptr);

    testing::internal::CaptureStderr();
    for (int i = 0; i < 511; ++i) {
        // Dividing by 512 is exact in float, so the records can later be compared for equality; i
        // = 256 gives 0.5.
        item->modifyZone(i, static_cast<float>(i) / 512);
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(ringbuffer_read_space(ring), 511u * 16);

    testing::internal::CaptureStderr();
    item->modifyZone(511, 1.0f);
    item->modifyZone(512, 1.0f);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), kWriteError + kWriteError);
    EXPECT_EQ(ringbuffer_read_space(ring), 511u * 16);

    const auto records = drain(ring);
    ASSERT_EQ(records.size(), 511u);
    for (int i = 0; i < 511; ++i) {
        EXPECT_EQ(records[i], std::make_pair(double(i), static_cast<float>(i) / 512)) << i;
    }
    EXPECT_EQ(ringbuffer_read_space(ring), 0u);
}

TEST(UiTimedItem, ADatedChangeLeavesTheZoneAndItsItemsAlone) {
    TestGUI gui;
    float zone = 0.5f;
    auto* timed = new CountingTimedItem(&gui, &zone);
    auto* other = new CountingItem(&gui, &zone);
    gui.updateAllZones();
    ASSERT_EQ(other->reflects, 1);

    timed->modifyZone(10.0, 0.75f);
    EXPECT_EQ(zone, 0.5f);
    EXPECT_EQ(timed->cache(), 0.5);
    EXPECT_EQ(other->reflects, 1);
    // The zone still holds 0.5, which equals both caches, so this pass reflects nothing and both
    // counts stay at 1.
    gui.updateAllZones();
    EXPECT_EQ(other->reflects, 1);
    EXPECT_EQ(timed->reflects, 1);

    // The undated form still writes the zone at once and tells the other item.
    timed->modifyZone(0.25f);
    EXPECT_EQ(zone, 0.25f);
    EXPECT_EQ(other->reflects, 2);
}

} // namespace
