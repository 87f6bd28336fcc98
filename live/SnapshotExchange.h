// Hands the latest LevelSnapshot from the drawing loop to the threads that send it away.
#pragma once

#include "live/LevelSnapshot.h"

#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>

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
        std::chrono::steady_clock::time_point offered; // when it was offered

        // How old it is at `now`; none before the first.
        std::optional<std::chrono::steady_clock::duration>
        ageAt(std::chrono::steady_clock::time_point now) const;
        // The snapshot as a view tells it at `now`: not running when none came for longer than a
        // drawing loop ever pauses, as when it is stuck, whatever the last one said.
        LevelSnapshot toldAt(std::chrono::steady_clock::time_point now) const;
    };
    static constexpr std::chrono::seconds kStaleAfter{1};
    Latest latest() const;

private:
    mutable std::mutex fLock; // held only for one copy of the snapshot
    LevelSnapshot fSnapshot;
    std::uint64_t fNumber = 0;
    std::chrono::steady_clock::time_point fOffered;
};
