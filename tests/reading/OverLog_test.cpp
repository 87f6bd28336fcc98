/*
 * Drives an OverLog with an OverLatch and checks it by what reaches the disk. Each test works in a
 * temporary folder made for it, opens a log, then for every reading updates the latch first and
 * hands it to the log second, since the log takes what it writes from the latch. The file is
 * opened and read afresh each time, so a line still held in a buffer would not be seen.
 */
#include "reading/OverLog.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

const WallTime kStart{1'799'055'733'500ms};

class OverLogFile : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X in place, so it needs a writable string of this function's
        // own; the result becomes the folder only once the call has succeeded.
        std::string pattern = (std::filesystem::temp_directory_path() / "over_log_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        path = (std::filesystem::path(folder) / "overs.jsonl").string();
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::vector<std::string> lines() const {
        std::ifstream in(path);
        std::vector<std::string> read;
        for (std::string line; std::getline(in, line);) {
            read.push_back(line);
        }
        return read;
    }

    static std::array<std::string, 64> labels() {
        std::array<std::string, 64> names;
        for (std::size_t n = 0; n < names.size(); ++n) {
            // Labels count from 1 and channels from 0: channel 5 is "L6", so a mix-up of the two
            // shows in the written line.
            names[n] = "L" + std::to_string(n + 1);
        }
        return names;
    }

    std::string folder;
    std::string path;
};

// Speaker `n` at `db` from `at` on, every other speaker quiet.
void reading(OverLatch& latch, std::size_t n, float db, WallTime at) {
    std::array<float, 64> levels;
    levels.fill(-70.0f);
    levels[n] = db;
    // The level also serves as the highest since the last reading, so no peak falls between
    // readings.
    latch.update(levels, levels, true, true, at);
}

// A line is written once its excursion ends, after what the file held (another session's lines),
// and at the end the excursion still going on is written too, up to its last reading over.
TEST_F(OverLogFile, AppendsALinePerExcursionAsItEnds) {
    std::ofstream(path) << "{\"earlier\": true}\n";
    std::string failure;
    std::unique_ptr<OverLog> log = OverLog::open(path, labels(), failure);
    ASSERT_TRUE(log) << failure;
    log->runsAs("dome2");
    OverLatch latch;
    // The first excursion starts with 0.4 at 20 ms and is last over with 1.25 at 40 ms, hence
    // duration_ms 20. At -0.5 it is neither over nor clear; -20 ends it at 80 ms. The 0.0 at 100
    // ms begins a second one that no reading ends.
    const std::vector<float> speaker5 = {-70.0f, 0.4f, 1.25f, -0.5f, -20.0f, 0.0f};
    WallTime at = kStart;
    std::vector<std::size_t> linesAfter;
    for (float db : speaker5) {
        reading(latch, 5, db, at);
        log->update(latch);
        linesAfter.push_back(lines().size());
        at += 20ms;
    }
    EXPECT_EQ(linesAfter, (std::vector<std::size_t>{1, 1, 1, 1, 2, 2})) << "each line as its excursion ends";
    log->finish(latch);
    const std::vector<std::string> written = lines();
    ASSERT_EQ(written.size(), 3u);
    EXPECT_EQ(written[0], "{\"earlier\": true}");
    EXPECT_EQ(written[1],
              "{\"time\":\"" + isoLocalTime(kStart + 20ms) +
                  "\",\"channel\":5,\"label\":\"L6\",\"highest\":1.3,\"unit\":\"dB\",\"duration_ms\":20,"
                  "\"client\":\"dome2\"}");
    const nlohmann::json last = nlohmann::json::parse(written[2]);
    EXPECT_EQ(last["time"], isoLocalTime(kStart + 100ms));
    // A single reading was over, so start and last over are the same moment.
    EXPECT_EQ(last["duration_ms"], 0);
    log->finish(latch);
    EXPECT_EQ(lines().size(), 3u) << "each excursion once";
}

TEST_F(OverLogFile, AFileThatCannotBeOpenedIsNamed) {
    std::string failure;
    EXPECT_FALSE(OverLog::open(folder + "/no/such/folder/overs.jsonl", labels(), failure));
    EXPECT_NE(failure.find(folder + "/no/such/folder/overs.jsonl"), std::string::npos) << failure;
    EXPECT_NE(failure.find("No such file or directory"), std::string::npos) << failure;
}

// A full disk: one warning, and the log goes on being asked without failing again.
TEST_F(OverLogFile, AFullDiskWarnsOnce) {
    std::string failure;
    // On Linux /dev/full opens normally and fails writes with ENOSPC, so opening succeeds and the
    // trouble starts with the first line.
    std::unique_ptr<OverLog> log = OverLog::open("/dev/full", labels(), failure);
    ASSERT_TRUE(log) << failure;
    OverLatch latch;
    testing::internal::CaptureStderr();
    for (int i = 0; i < 6; ++i) {
        // Even turns are over and odd ones clear, so excursions end at i = 1, 3 and 5: three lines
        // to write, one warning expected.
        reading(latch, 9, i % 2 == 0 ? 1.0f : -30.0f, kStart + 10ms * i);
        log->update(latch);
    }
    log->finish(latch);
    const std::string warnings = testing::internal::GetCapturedStderr();
    EXPECT_EQ(
        warnings,
        "domeGauge64: --over-log: cannot write to '/dev/full': No space left on device; overs are no longer "
        "logged there\n");
}

} // namespace
