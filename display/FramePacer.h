// When the display loop draws and when it next wakes: a frame only when what the window shows
// changed, no more often than the highest frame rate, and at least every stale limit so that a
// window uncovered by another one is never left unpainted for long.
#pragma once

#include <chrono>
#include <optional>

class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    // Once a second: what a window shows changes only with a level, and a window uncovered by
    // another on a display that keeps no copy of it is repainted within that.
    static constexpr Clock::duration kStaleLimit = std::chrono::seconds(1);
    // The loop looks at events and levels at least this often, even at a low frame rate, so that
    // a close request or a level change is seen promptly.
    static constexpr Clock::duration kLongestTurn = std::chrono::microseconds(16667);

    explicit FramePacer(int maxFramesPerSecond);

    // Whether to draw a frame at `now`; `changed` says whether the window's content differs from
    // the last frame drawn. The first call always draws.
    bool shouldDraw(Clock::time_point now, bool changed) const;
    void frameDrawn(Clock::time_point now) { fLastFrame = now; }

    // The moment the loop's next turn is due, one turn after the previous one; a loop that fell
    // behind starts afresh from `now` rather than running turns back to back to catch up.
    Clock::time_point nextTurn(Clock::time_point now);

    // While nothing moves: the moment to look at the levels again, one frame interval on (a
    // change then waits no longer than one that came just after a frame), or the stale limit's
    // frame if sooner.
    Clock::time_point stillUntil(Clock::time_point now) const;

    Clock::duration frameInterval() const { return fFrameInterval; }
    Clock::duration turn() const { return fTurn; }

private:
    Clock::duration fFrameInterval;
    Clock::duration fTurn;
    std::optional<Clock::time_point> fLastFrame;
    std::optional<Clock::time_point> fNextTurn;
};
