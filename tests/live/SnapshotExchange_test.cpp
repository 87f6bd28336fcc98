// The handoff between the reading loop and the network threads: a reader always gets one whole
// snapshot, never parts of two, and the writer never waits.
#include "live/SnapshotExchange.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

LevelSnapshot filledWith(int value) {
    LevelSnapshot snapshot;
    snapshot.running = true;
    snapshot.levels.fill(static_cast<float>(-value));
    snapshot.highest.fill(static_cast<float>(-value));
    snapshot.bands.fill(value);
    snapshot.held.fill(value);
    snapshot.overs.fill(value);
    return snapshot;
}

TEST(SnapshotExchange, ReadersGetWholeSnapshotsInOrderWhileTheWriterGoesOn) {
    SnapshotExchange exchange;
    EXPECT_EQ(exchange.latest().number, 0u);
    EXPECT_EQ(exchange.latest().snapshot, LevelSnapshot{});

    constexpr int kOffers = 20000;
    std::atomic<bool> done{false}; // relaxed would do; the join orders everything after it
    std::vector<std::thread> readers;
    std::atomic<int> torn{0};
    std::atomic<int> backwards{0};
    for (int r = 0; r < 2; ++r) {
        readers.emplace_back([&] {
            std::uint64_t last = 0;
            while (!done.load(std::memory_order_acquire)) {
                const SnapshotExchange::Latest latest = exchange.latest();
                if (latest.number > 0 && latest.snapshot != filledWith(latest.snapshot.bands[0])) {
                    ++torn;
                }
                if (latest.number < last) {
                    ++backwards;
                }
                last = latest.number;
                // As a viewer does between two sends: readers that copy back to back would hold
                // the lock nearly all the time, and the writer, who only tries it, would miss.
                std::this_thread::sleep_for(std::chrono::microseconds(20));
            }
        });
    }
    int taken = 0;
    for (int k = 1; k <= kOffers; ++k) {
        taken += exchange.offer(filledWith(k)) ? 1 : 0;
    }
    done.store(true, std::memory_order_release);
    for (std::thread& reader : readers) {
        reader.join();
    }
    EXPECT_EQ(torn.load(), 0);
    EXPECT_EQ(backwards.load(), 0);
    // An offer fails only while a reader copies; most go through.
    EXPECT_GT(taken, kOffers / 2);
    EXPECT_EQ(exchange.latest().number, static_cast<std::uint64_t>(taken));
    // The last offer that went through is what a reader finds now.
    EXPECT_TRUE(exchange.offer(filledWith(7)));
    EXPECT_EQ(exchange.latest().snapshot, filledWith(7));
}

// A drawing loop stuck (in a rejoin that hangs, say) offers nothing more: the views must not go on
// saying that audio runs, with the last levels, for ever.
TEST(SnapshotExchange, TellsNotRunningOnceNoSnapshotCameForASecond) {
    SnapshotExchange exchange;
    const auto before = std::chrono::steady_clock::now();
    EXPECT_FALSE(exchange.latest().ageAt(before).has_value());
    EXPECT_FALSE(exchange.latest().toldAt(before).running);
    ASSERT_TRUE(exchange.offer(filledWith(3)));
    const SnapshotExchange::Latest latest = exchange.latest();
    const auto offered = latest.offered;
    EXPECT_GE(offered, before);
    EXPECT_EQ(latest.ageAt(offered + std::chrono::milliseconds(250)), std::chrono::milliseconds(250));
    EXPECT_EQ(latest.toldAt(offered + SnapshotExchange::kStaleAfter), filledWith(3));
    LevelSnapshot stale = filledWith(3);
    stale.running = false;
    EXPECT_EQ(latest.toldAt(offered + SnapshotExchange::kStaleAfter + std::chrono::milliseconds(1)), stale);
}

} // namespace
