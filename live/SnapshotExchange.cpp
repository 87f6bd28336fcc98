#include "live/SnapshotExchange.h"

bool SnapshotExchange::offer(const LevelSnapshot& snapshot) {
    std::unique_lock lock(fLock, std::try_to_lock);
    if (!lock.owns_lock()) {
        return false;
    }
    fSnapshot = snapshot;
    ++fNumber;
    return true;
}

SnapshotExchange::Latest SnapshotExchange::latest() const {
    std::lock_guard lock(fLock);
    return {fSnapshot, fNumber};
}
