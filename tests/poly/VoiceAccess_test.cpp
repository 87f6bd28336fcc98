#include "poly/VoiceAccess.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>

namespace {

using Clock = std::chrono::steady_clock;

// A block cut short leaves its mark on the voice; a take must never wait for it for ever.
TEST(VoiceAccess, ATakeNeverWaitsForABlockThatIsNoLongerRunning) {
    struct Case {
        const char* what;
        std::uint64_t latestBlock; // the processor's latest block when the take comes
        bool reset;                // the driver started again in between
        bool taken;
    };
    const Case cases[] = {
        {"a later block has begun: the mark is stale", 6, false, true},
        {"reset while no block runs", 5, true, true},
        {"no block follows: the take gives up", 5, false, false},
    };
    for (const Case& c : cases) {
        VoiceAccess access;
        ASSERT_TRUE(access.beginCompute(5));
        // The block is cut here: endCompute never comes.
        if (c.reset) {
            access.reset();
        }
        const std::atomic<std::uint64_t> latest{c.latestBlock};
        const auto before = Clock::now();
        EXPECT_EQ(access.beginTake(latest), c.taken) << c.what;
        const auto waited = Clock::now() - before;
        if (c.taken) {
            EXPECT_LT(waited, std::chrono::milliseconds(100)) << c.what;
            EXPECT_FALSE(access.beginCompute(7)) << c.what << ": a taken voice is skipped";
            access.endTake();
            EXPECT_TRUE(access.beginCompute(7)) << c.what;
        } else {
            EXPECT_GE(waited, std::chrono::milliseconds(VoiceAccess::kGiveUpMs)) << c.what;
            EXPECT_LT(waited, std::chrono::milliseconds(VoiceAccess::kGiveUpMs + 1000)) << c.what;
        }
    }
}

} // namespace
