// Hands the latest LevelSnapshot from the drawing loop to the threads that send it away.
#pragma once

#include "live/LevelSnapshot.h"

#include <cstdint>
#include <mutex>

class SnapshotExchange {
public:
    // Drawing loop: offers a snapshot without ever waiting. A reader copying at that moment makes
    // the offer fail; the loop offers again on its next turn, so a reader misses one turn at most.
    bool offer(const LevelSnapshot& snapshot);

    // Any other thread: the latest snapshot offered, and its number (0 before the first, then
    // counting up), which tells a reader whether anything new came.
    struct Latest {
        LevelSnapshot snapshot;
        std::uint64_t number = 0;
    };
    Latest latest() const;

private:
    mutable std::mutex fLock; // held only for one copy of the snapshot
    LevelSnapshot fSnapshot;
    std::uint64_t fNumber = 0;
};
