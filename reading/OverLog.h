// --over-log: one JSON line per excursion over the threshold, appended to a file as each ends, so
// that several sessions (and several meters) can share one log of what clipped and when.
#pragma once

#include "reading/OverLatch.h"

#include <array>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

class OverLog {
public:
    // Opens `path` for appending; none when it cannot be, with the reason in `failure`. Lines name
    // each channel by its speaker's label in `labels`.
    static std::unique_ptr<OverLog>
    open(const std::string& path, std::array<std::string, OverLatch::kSpeakers> labels, std::string& failure);

    // The client name the lines give, once the meter runs under it.
    void runsAs(std::string clientName) { fClientName = std::move(clientName); }

    // Reading loop, after each update of the latches: writes the excursions that ended since.
    void update(const OverLatch& overs);
    // At exit: writes those still going on too, up to their last reading over.
    void finish(const OverLatch& overs);

private:
    // One line: {"time", "channel", "label", "highest", "unit", "duration_ms", "client"}.
    std::string line(std::size_t channel, const OverLatch::Excursion& excursion, const char* unit) const;

    struct FileCloser {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    OverLog(std::unique_ptr<std::FILE, FileCloser> file, std::string path,
            std::array<std::string, OverLatch::kSpeakers> labels);
    void write(const OverLatch& overs, bool endedOnly);

    std::unique_ptr<std::FILE, FileCloser> fFile;
    std::string fPath;
    std::string fClientName;
    std::array<std::string, OverLatch::kSpeakers> fLabels;
    std::array<int, OverLatch::kSpeakers> fWritten{}; // excursions of each speaker written so far
    bool fFailed = false; // a write failed, which was said once: nothing more is written
};
