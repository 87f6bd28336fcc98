/*
 * Splits the files the process may still open between viewers and plain connections; without a
 * readable, finite limit both wishes are granted unchanged.
 */
#include "web/ConnectionBudget.h"

#include <sys/resource.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

ConnectionBudget connectionBudget(std::size_t fileLimit, std::size_t filesOpen, std::size_t viewersAsked,
                                  std::size_t mostConnections) {
    const std::size_t kept = filesOpen + kFilesKept;
    const std::size_t room = fileLimit > kept ? fileLimit - kept : 0;
    // Viewers may have half the room, or whatever the connections leave if that is more. With room
    // 100, 90 viewers asked and 80 connections at most, max(50, 20) gives 50 viewers and 50
    // connections.
    const std::size_t viewers =
        std::min(viewersAsked, std::max(room / 2, room - std::min(room, mostConnections)));
    return {std::min(mostConnections, room - viewers), viewers};
}

ConnectionBudget connectionBudgetNow(std::size_t viewersAsked, std::size_t mostConnections) {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) {
        return {mostConnections, viewersAsked};
    }
    std::size_t open = 0;
    std::error_code unreadable;
    for (auto entry = std::filesystem::directory_iterator("/proc/self/fd", unreadable);
         !unreadable && entry != std::filesystem::directory_iterator(); entry.increment(unreadable)) {
        ++open;
    }
    return connectionBudget(static_cast<std::size_t>(limit.rlim_cur), open, viewersAsked, mostConnections);
}
