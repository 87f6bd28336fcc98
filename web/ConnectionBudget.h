// How many connections and viewers the web view may hold open together, within the open files the
// process is allowed, so that a crowd of them never leaves the meter unable to rejoin JACK.
#pragma once

#include <cstddef>

struct ConnectionBudget {
    std::size_t connections; // plain HTTP connections
    std::size_t viewers;     // WebSocket viewers, apart from them
};

// Files kept beside those open at start, for JACK (a rejoin opens its sockets, FIFOs and shared
// memory anew), sound files and the log.
inline constexpr std::size_t kFilesKept = 64;

// The viewers asked for, and plain connections up to `mostConnections`, within what `fileLimit`
// leaves beside `filesOpen` and the files kept; each kind gets half at least when that is short.
ConnectionBudget connectionBudget(std::size_t fileLimit, std::size_t filesOpen, std::size_t viewersAsked,
                                  std::size_t mostConnections);

// The same for this process now: its RLIMIT_NOFILE and the files it has open.
ConnectionBudget connectionBudgetNow(std::size_t viewersAsked, std::size_t mostConnections);
