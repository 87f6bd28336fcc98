// Cost of the level meter against its straightforward reference loop and against the floor (read
// every input, zero every output), for 64 channels at the usual block lengths.
#include "FloorLoop.h"
#include "JackLikeBuffers.h"
#include "KernelBench.h"

#include "audio/FlushDenormals.h"

#include "processing/MeterKernels.h"
#include "processing/mydsp.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <limits>
#include <string>
#include <vector>

#if defined(__x86_64__)
#include <xmmintrin.h>
#endif

namespace {

constexpr int kChannels = JackLikeBuffers::kChannels;
constexpr std::array<int, 3> kBlockLengths = {64, 256, 1024};
constexpr std::chrono::microseconds kWarmUp{200};

enum class Loop { Reference, Fast, Floor };

// A meter initialised as the driver does, its buffers and one of the three loops over them.
class MeterRun {
public:
    explicit MeterRun(int frames) : fBuffers(frames) { fMeter.init(48000); }

    void run(Loop loop, MeterPath path = bestMeterPath()) {
        switch (loop) {
        case Loop::Reference:
            fMeter.computeReference(fBuffers.frames(), fBuffers.inputs(), fBuffers.outputs());
            break;
        case Loop::Fast:
            fMeter.computeFast(fBuffers.frames(), fBuffers.inputs(), fBuffers.outputs(), path);
            break;
        case Loop::Floor:
            benchmark::DoNotOptimize(
                floorLoop(fBuffers.inputs(), fBuffers.outputs(), kChannels, fBuffers.frames()));
            break;
        }
        benchmark::ClobberMemory();
    }

    double channelFrames() const { return double(kChannels) * fBuffers.frames(); }

private:
    mydsp fMeter;
    JackLikeBuffers fBuffers;
};

// Seconds per channel-frame; the console shows it with an SI prefix (e.g. "0.25ns").
void setChannelFrameCounter(benchmark::State& state, double channelFrames) {
    state.counters["per_channel_frame"] = benchmark::Counter(
        channelFrames, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void single(benchmark::State& state, Loop loop, MeterPath path, int frames) {
    MeterRun meter(frames);
    meter.run(loop, path); // warm the cache
    for (auto _ : state) {
        meter.run(loop, path);
    }
    setChannelFrameCounter(state, meter.channelFrames());
}

// Each iteration is one round that times a batch of each loop back to back, on the same buffers,
// in alternating order; the ratios are taken within each round, so drift of the machine's speed
// between rounds cancels out, and the medians over the rounds are reported.
void paired(benchmark::State& state, int frames) {
    MeterRun meter(frames);
    const int batch = std::max(1, 65536 / (kChannels * frames));
    const double channelFrames = meter.channelFrames() * batch;
    std::vector<double> reference, fast, floor, referenceOverFast, fastOverFloor;
    auto timeBatch = [&](Loop loop) {
        // Untimed, long enough for the loop to reach its steady speed: one block (14 us at 1024 frames)
        // was not, the fast path's first blocks after the other loops measuring slower.
        const auto warm = std::chrono::steady_clock::now();
        do {
            meter.run(loop);
        } while (std::chrono::steady_clock::now() - warm < kWarmUp);
        const auto start = std::chrono::steady_clock::now();
        for (int b = 0; b < batch; ++b) {
            meter.run(loop);
        }
        return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() /
               channelFrames;
    };
    bool forward = true;
    for (auto _ : state) {
        double r = 0, f = 0, l = 0;
        if (forward) {
            r = timeBatch(Loop::Reference);
            f = timeBatch(Loop::Fast);
            l = timeBatch(Loop::Floor);
        } else {
            l = timeBatch(Loop::Floor);
            f = timeBatch(Loop::Fast);
            r = timeBatch(Loop::Reference);
        }
        forward = !forward;
        reference.push_back(r);
        fast.push_back(f);
        floor.push_back(l);
        referenceOverFast.push_back(r / f);
        fastOverFloor.push_back(f / l);
    }
    state.counters["reference_ns"] = median(reference);
    state.counters["fast_ns"] = median(fast);
    state.counters["floor_ns"] = median(floor);
    state.counters["reference_over_fast"] = median(referenceOverFast);
    state.counters["fast_over_floor"] = median(fastOverFloor);
    state.counters["rounds"] = static_cast<double>(reference.size());
}

// A block of subnormals on every input against a block of zeros, timed in alternating batches as
// above, with the audio thread's flush-to-zero and denormals-are-zero on as the JACK callback sets
// them, and once more with them off for comparison. With them on, the two blocks cost the same.
void subnormalsAgainstZeros(benchmark::State& state, int frames) {
    mydsp meter;
    meter.init(48000);
    JackLikeBuffers zeros(frames), subnormals(frames);
    for (int n = 0; n < kChannels; ++n) {
        for (int i = 0; i < frames; ++i) {
            zeros.inputs()[n][i] = 0.0f;
            subnormals.inputs()[n][i] =
                static_cast<float>(1 + (n + i) % 100) * std::numeric_limits<float>::denorm_min();
        }
    }
    const int batch = std::max(1, 65536 / (kChannels * frames));
    auto timeBatch = [&](JackLikeBuffers& buffers) {
        const auto warm = std::chrono::steady_clock::now();
        do {
            meter.compute(frames, buffers.inputs(), buffers.outputs());
        } while (std::chrono::steady_clock::now() - warm < kWarmUp);
        const auto start = std::chrono::steady_clock::now();
        for (int b = 0; b < batch; ++b) {
            meter.compute(frames, buffers.inputs(), buffers.outputs());
            benchmark::ClobberMemory();
        }
        return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() /
               (double(kChannels) * frames * batch);
    };
    auto ratio = [&](bool forward) {
        const double first = timeBatch(forward ? subnormals : zeros);
        const double second = timeBatch(forward ? zeros : subnormals);
        return forward ? first / second : second / first;
    };
    std::vector<double> flushed, unflushed;
    bool forward = true;
#if defined(__x86_64__)
    const unsigned saved = _mm_getcsr();
#endif
    for (auto _ : state) {
        enableFlushDenormals();
        flushed.push_back(ratio(forward));
#if defined(__x86_64__)
        _mm_setcsr(saved & ~0x8040u);
        unflushed.push_back(ratio(forward));
#endif
        forward = !forward;
    }
#if defined(__x86_64__)
    _mm_setcsr(saved);
    state.counters["unflushed_subnormals_over_zeros"] = median(unflushed);
#endif
    state.counters["flushed_subnormals_over_zeros"] = median(flushed);
    state.counters["rounds"] = static_cast<double>(flushed.size());
}

std::string benchmarkName(const std::string& loop, int frames) {
    std::string name = "meter/";
    name += loop;
    name += '/';
    name += std::to_string(frames);
    return name;
}

void registerBenchmarks() {
    benchmark::RegisterBenchmark("meter/subnormals_against_zeros/256", subnormalsAgainstZeros, 256);
    for (int frames : kBlockLengths) {
        benchmark::RegisterBenchmark(benchmarkName("paired", frames).c_str(), paired, frames);
        benchmark::RegisterBenchmark(benchmarkName("reference", frames).c_str(), single, Loop::Reference,
                                     MeterPath::Portable, frames);
        for (MeterPath path : {MeterPath::Portable, MeterPath::Sse2, MeterPath::Avx2}) {
            if (meterPathSupported(path)) {
                benchmark::RegisterBenchmark(
                    benchmarkName(std::string("fast_") + meterPathName(path), frames).c_str(), single,
                    Loop::Fast, path, frames);
            }
        }
        benchmark::RegisterBenchmark(benchmarkName("floor", frames).c_str(), single, Loop::Floor,
                                     MeterPath::Portable, frames);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (!startKernelBenchmarks(argc, argv)) {
        return 1;
    }
    registerBenchmarks();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
