#include "display/FramePacer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = FramePacer::Clock;

struct Turn {
    Clock::duration at; // since the start
    bool changed;
    bool draws;
};

// A script of loop turns at 60 frames per second (16.7 ms apart at most): a change is drawn at
// once when the last frame is old enough, held back otherwise, and an unchanged window is
// redrawn only when its last frame is a second old.
TEST(FramePacer, DrawsChangesAtMostAtItsRateAndRefreshesAStaleWindow) {
    FramePacer pacer(60);
    const Clock::time_point start{};
    const std::vector<Turn> script = {
        {0ms, false, true},     // the first frame
        {5ms, true, false},     // too soon after it
        {16ms, true, false},    // still inside 1/60 s
        {17ms, true, true},     // now
        {30ms, false, false},   // nothing changed
        {200ms, false, false},  // nothing changed, not stale yet
        {1016ms, false, false}, // 999 ms after the last frame
        {1017ms, false, true},  // 1 s: redrawn although unchanged
        {1040ms, true, true},   // a change 23 ms later
    };
    for (const Turn& turn : script) {
        const bool draws = pacer.shouldDraw(start + turn.at, turn.changed);
        EXPECT_EQ(draws, turn.draws) << "at " << std::chrono::duration<double, std::milli>(turn.at).count()
                                     << " ms";
        if (draws) {
            pacer.frameDrawn(start + turn.at);
        }
    }
}

TEST(FramePacer, TurnsKeepTheirBeatAndALateLoopDoesNotRaceToCatchUp) {
    FramePacer slow(10);
    EXPECT_EQ(slow.frameInterval(), 100ms);
    // A low frame rate still looks at events and levels 60 times a second.
    EXPECT_EQ(slow.turn(), FramePacer::kLongestTurn);

    FramePacer pacer(100);
    const Clock::time_point start{};
    EXPECT_EQ(pacer.nextTurn(start), start + 10ms);
    // A turn whose work took 3 ms still wakes on the beat.
    EXPECT_EQ(pacer.nextTurn(start + 13ms), start + 20ms);
    // A turn that overran by 25 ms waits one whole turn rather than running turns back to back.
    EXPECT_EQ(pacer.nextTurn(start + 45ms), start + 55ms);
    EXPECT_EQ(pacer.nextTurn(start + 50ms), start + 65ms);
}

// A still window sleeps one frame interval at a time, but never past the frame that refreshes it.
TEST(FramePacer, AStillWindowSleepsAFrameIntervalButNotPastTheStaleRefresh) {
    FramePacer pacer(30);
    const Clock::time_point start{};
    EXPECT_EQ(pacer.stillUntil(start), start) << "before the first frame";
    pacer.frameDrawn(start);
    EXPECT_EQ(pacer.stillUntil(start + 100ms), start + 100ms + pacer.frameInterval());
    EXPECT_EQ(pacer.stillUntil(start + 990ms), start + FramePacer::kStaleLimit);
}

} // namespace
