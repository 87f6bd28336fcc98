// The highest level taken on one thread while the audio thread computes blocks on another, for the
// sample peak and the true peak.
#include "processing/mydsp.h"
#include "processing/true_peak_dsp.h"

#include "support/ChannelBuffers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

namespace {

constexpr int kChannels = 64;
// Block k's one sample at frame k % 4 of 32: two blocks' samples are always more than the true-peak
// filter's length apart, so that no value between the samples is made from both.
constexpr int kFrames = 32;
constexpr int kPositions = 4;
constexpr float kStepDb = 0.001f;
constexpr int kBlocks = 79000; // +10 dB down to -69 dB
// Enough takes that found a block to have taken many times beside the blocks; the blocks stop then.
constexpr int kEnoughReports = 2000;

// Block k carries one sample at +10 - k * kStepDb dB on channel 0: every block is quieter than the
// one before, so a take returns the level of the first block after the take before, and the takes
// name blocks in strictly increasing order. A raise lost to a take, or a level reported by two
// takes, breaks that order.
float blockLevelDb(int k) {
    return 10.0f - kStepDb * static_cast<float>(k);
}

// Each meter as the audio thread runs it and as its reader takes from it. A lone sample in silence
// reads its own level as its true peak too: the values between it and its silent neighbours are
// lower.
struct SamplePeakMeter {
    mydsp meter;
    SamplePeakMeter() { meter.init(48000); }
    void block(ChannelBuffers& buffers) {
        meter.computeFast(kFrames, buffers.inputs(), buffers.outputs(), bestMeterPath());
    }
    float take() { return meter.takeHighestDb(0); }
};

struct TruePeakMeter {
    true_peak_dsp meter{new mydsp()};
    TruePeakMeter() { meter.init(48000); }
    void block(ChannelBuffers& buffers) { meter.measure(kFrames, buffers.inputs(), bestMeterPath()); }
    float take() { return meter.takeHighestDb(0); }
};

template <class Meter>
class HighestLevelWhileComputing : public ::testing::Test {};
using Meters = ::testing::Types<SamplePeakMeter, TruePeakMeter>;
TYPED_TEST_SUITE(HighestLevelWhileComputing, Meters);

TYPED_TEST(HighestLevelWhileComputing, EveryTakeReportsTheFirstBlockAfterTheTakeBefore) {
    TypeParam meter;
    // Relaxed: only the flags' own values are read; the join orders everything else.
    std::atomic<bool> taking{false};
    std::atomic<bool> computing{true};
    std::atomic<bool> enough{false};
    std::thread audio([&] {
        ChannelBuffers buffers(kChannels, kFrames);
        while (!taking.load(std::memory_order_relaxed)) {
            std::this_thread::yield(); // the blocks start once the takes run beside them
        }
        for (int k = 0; k < kBlocks && !enough.load(std::memory_order_relaxed); ++k) {
            buffers.in[0][k % kPositions] = std::pow(10.0f, blockLevelDb(k) / 20.0f);
            meter.block(buffers);
            buffers.in[0][k % kPositions] = 0.0f;
        }
        computing.store(false, std::memory_order_relaxed);
    });
    std::vector<float> taken;
    taken.reserve(kEnoughReports);
    taking.store(true, std::memory_order_relaxed);
    while (computing.load(std::memory_order_relaxed)) {
        const float db = meter.take();
        if (db != -70.0f && taken.size() < kEnoughReports) {
            taken.push_back(db);
        } else if (db != -70.0f) {
            enough.store(true, std::memory_order_relaxed);
        }
    }
    audio.join();
    taken.push_back(meter.take());

    int previous = -1;
    int reported = 0;
    for (float db : taken) {
        if (db == -70.0f) {
            continue; // the last take, when the takes before found every block
        }
        const int block = static_cast<int>(std::lround((10.0f - db) / kStepDb));
        ASSERT_NEAR(db, blockLevelDb(block), 1e-3f);
        ASSERT_GT(block, previous) << "after block " << previous;
        if (previous < 0) {
            EXPECT_EQ(block, 0) << "the loudest block comes first";
        }
        previous = block;
        ++reported;
    }
    EXPECT_GT(reported, 100) << "the takes ran beside the blocks";
    EXPECT_EQ(meter.take(), -70.0f);
}

} // namespace
