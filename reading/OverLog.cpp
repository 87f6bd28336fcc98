#include "reading/OverLog.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <iostream>

std::unique_ptr<OverLog> OverLog::open(const std::string& path,
                                       std::array<std::string, OverLatch::kSpeakers> labels,
                                       std::string& failure) {
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "a"));
    if (!file) {
        failure = "cannot open '" + path + "' for appending: " + std::strerror(errno);
        return nullptr;
    }
    return std::unique_ptr<OverLog>(new OverLog(std::move(file), path, std::move(labels)));
}

OverLog::OverLog(std::unique_ptr<std::FILE, FileCloser> file, std::string path,
                 std::array<std::string, OverLatch::kSpeakers> labels)
    : fFile(std::move(file)), fPath(std::move(path)), fLabels(std::move(labels)) {}

void OverLog::update(const OverLatch& overs) {
    write(overs, true);
}

void OverLog::finish(const OverLatch& overs) {
    write(overs, false);
}

std::string OverLog::line(std::size_t channel, const OverLatch::Excursion& excursion,
                          const char* unit) const {
    const nlohmann::ordered_json object = {
        {"time", isoLocalTime(excursion.start)},
        {"channel", channel},
        {"label", fLabels[channel]},
        {"highest", std::round(static_cast<double>(excursion.highest) * 10.0) / 10.0},
        {"unit", unit},
        {"duration_ms", (excursion.lastOver - excursion.start).count()},
        {"client", fClientName},
    };
    // Replacement instead of an exception: a client name is the user's bytes, and need not be UTF-8.
    return object.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

void OverLog::write(const OverLatch& overs, bool endedOnly) {
    for (std::size_t n = 0; n < OverLatch::kSpeakers; ++n) {
        const OverLatch::Excursion& latest = overs.latestExcursion(n);
        if (fFailed || overs.overCount(n) == fWritten[n] || (endedOnly && !latest.ended)) {
            continue;
        }
        // The latches are looked at every turn, and an excursion lasts a turn at least: only the
        // latest can be unwritten.
        fWritten[n] = overs.overCount(n);
        const std::string text = line(n, latest, overs.unit());
        // Flushed at once: another session may append next, and a crash keeps what was written.
        const bool written = std::fputs(text.c_str(), fFile.get()) >= 0 && std::fflush(fFile.get()) == 0;
        if (!written) {
            // The meter goes on; the exit lines still give every speaker's overs.
            std::cerr << "domeGauge64: --over-log: cannot write to '" << fPath
                      << "': " << std::strerror(errno) << "; overs are no longer logged there" << std::endl;
            fFailed = true;
        }
    }
}
