/*
 * Decides from the times passed in when to draw and when to wake, remembering the last frame and
 * the next turn, so frameDrawn must be called after each frame.
 */
#include "display/FramePacer.h"

#include <algorithm>

FramePacer::FramePacer(int maxFramesPerSecond)
    : fFrameInterval(std::chrono::duration_cast<Clock::duration>(
          std::chrono::duration<double>(1.0 / std::max(1, maxFramesPerSecond)))),
      fTurn(std::min(fFrameInterval, kLongestTurn)) {}

bool FramePacer::shouldDraw(Clock::time_point now, bool changed) const {
    if (!fLastFrame) {
        return true;
    }
    const Clock::duration since = now - *fLastFrame;
    return since >= kStaleLimit || (changed && since >= fFrameInterval);
}

FramePacer::Clock::time_point FramePacer::nextTurn(Clock::time_point now) {
    fNextTurn = fNextTurn ? *fNextTurn + fTurn : now + fTurn;
    if (*fNextTurn <= now) {
        fNextTurn = now + fTurn;
    }
    return *fNextTurn;
}

FramePacer::Clock::time_point FramePacer::stillUntil(Clock::time_point now) const {
    // At 10 frames a second and 950 ms after a frame, the stale limit, 50 ms away, comes before
    // the interval's 100 ms.
    return fLastFrame ? std::min(now + fFrameInterval, *fLastFrame + kStaleLimit) : now;
}
