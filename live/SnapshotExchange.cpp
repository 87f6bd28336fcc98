/*
 * Holds one snapshot under a lock, with a number and the time it was offered. The writer gives up
 * when the lock is taken, while readers wait for it and get a copy to examine without it.
 */
#include "live/SnapshotExchange.h"

bool SnapshotExchange::offer(const LevelSnapshot& snapshot) {
    std::unique_lock lock(fLock, std::try_to_lock);
    if (!lock.owns_lock()) {
        return false;
    }
    fSnapshot = snapshot;
    ++fNumber;
    fOffered = std::chrono::steady_clock::now();
    return true;
}

SnapshotExchange::Latest SnapshotExchange::latest() const {
    std::lock_guard lock(fLock);
    return {fSnapshot, fNumber, fOffered};
}

std::optional<std::chrono::steady_clock::duration>
SnapshotExchange::Latest::ageAt(std::chrono::steady_clock::time_point now) const {
    if (number == 0) {
        // Before the first offer the stored time means nothing, so no age is computed from it.
        return std::nullopt;
    }
    return now - offered;
}

LevelSnapshot SnapshotExchange::Latest::toldAt(std::chrono::steady_clock::time_point now) const {
    LevelSnapshot told = snapshot;
    const auto age = ageAt(now);
    // An age of exactly kStaleAfter still counts as running; the levels stay as they were.
    told.running = told.running && age && *age <= kStaleAfter;
    return told;
}
