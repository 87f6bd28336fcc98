// Cost of the true-peak processor's kernels for 64 channels in 256-frame blocks, against the reference
// library's true-peak mode on the same signal in the same run. The last line reads
//     true-peak: X.XX ns per channel-frame, libebur128 Y.YY, ratio Z.ZZx
#include "JackLikeBuffers.h"
#include "KernelBench.h"

#include "audio/FlushDenormals.h"

#include "processing/mydsp.h"
#include "processing/true_peak_dsp.h"

#include <benchmark/benchmark.h>
#include <ebur128.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kChannels = JackLikeBuffers::kChannels;
constexpr int kFrames = 256;
constexpr int kRate = 48000;
constexpr std::chrono::microseconds kWarmUp{2000};

struct Ebur128Deleter {
    void operator()(ebur128_state* state) const { ebur128_destroy(&state); }
};

// The same blocks for both: the true-peak processor reads the port buffers, the library the same
// samples interleaved as it takes them (interleaved once, before timing).
class Contenders {
public:
    Contenders()
        : fBuffers(kFrames), fMeter(new mydsp()),
          fLibrary(ebur128_init(kChannels, kRate, EBUR128_MODE_TRUE_PEAK)),
          fInterleaved(static_cast<std::size_t>(kChannels) * kFrames) {
        fMeter.init(kRate);
        for (int i = 0; i < kFrames; ++i) {
            for (int n = 0; n < kChannels; ++n) {
                fInterleaved[static_cast<std::size_t>(i) * kChannels + n] = fBuffers.inputs()[n][i];
            }
        }
    }

    void ours(MeterPath path) {
        fMeter.measure(kFrames, fBuffers.inputs(), path);
        benchmark::ClobberMemory();
    }
    void library() {
        ebur128_add_frames_float(fLibrary.get(), fInterleaved.data(), kFrames);
        benchmark::ClobberMemory();
    }

private:
    JackLikeBuffers fBuffers;
    true_peak_dsp fMeter;
    std::unique_ptr<ebur128_state, Ebur128Deleter> fLibrary;
    std::vector<float> fInterleaved;
};

constexpr double kChannelFrames = double(kChannels) * kFrames;

struct Figures {
    double oursNs = 0, libraryNs = 0, ratio = 0;
};
Figures gFigures;

void single(benchmark::State& state, MeterPath path) {
    enableFlushDenormals();
    Contenders run;
    for (auto _ : state) {
        run.ours(path);
    }
    state.counters["per_channel_frame"] = benchmark::Counter(
        kChannelFrames, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Each iteration is one round that times a batch of each back to back in alternating order, the
// ratio taken within the round so that the machine's drift between rounds cancels; the medians over
// the rounds are reported.
void paired(benchmark::State& state) {
    enableFlushDenormals(); // as the JACK callback has it
    Contenders run;
    auto timeBatch = [](int blocks, auto&& block) {
        const auto warm = std::chrono::steady_clock::now();
        do {
            block();
        } while (std::chrono::steady_clock::now() - warm < kWarmUp);
        const auto start = std::chrono::steady_clock::now();
        for (int b = 0; b < blocks; ++b) {
            block();
        }
        return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() /
               (kChannelFrames * blocks);
    };
    const MeterPath path = bestMeterPath();
    auto oursBatch = [&] { return timeBatch(64, [&] { run.ours(path); }); };
    auto libraryBatch = [&] { return timeBatch(4, [&] { run.library(); }); };
    std::vector<double> ours, library, ratios;
    bool forward = true;
    for (auto _ : state) {
        double o = 0, l = 0;
        if (forward) {
            o = oursBatch();
            l = libraryBatch();
        } else {
            l = libraryBatch();
            o = oursBatch();
        }
        forward = !forward;
        ours.push_back(o);
        library.push_back(l);
        ratios.push_back(l / o);
    }
    gFigures = {median(ours), median(library), median(ratios)};
    state.counters["true_peak_ns"] = gFigures.oursNs;
    state.counters["libebur128_ns"] = gFigures.libraryNs;
    state.counters["ratio"] = gFigures.ratio;
    state.counters["rounds"] = static_cast<double>(ratios.size());
}

} // namespace

int main(int argc, char** argv) {
    if (!startKernelBenchmarks(argc, argv)) {
        return 1;
    }
    for (MeterPath path : {MeterPath::Portable, MeterPath::Sse2, MeterPath::Avx2}) {
        if (meterPathSupported(path)) {
            benchmark::RegisterBenchmark((std::string("true_peak/") + meterPathName(path) + "/256").c_str(),
                                         single, path);
        }
    }
    benchmark::RegisterBenchmark("true_peak/paired_with_libebur128/256", paired);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("true-peak: %.2f ns per channel-frame, libebur128 %.2f, ratio %.2fx\n", gFigures.oursNs,
                gFigures.libraryNs, gFigures.ratio);
    return 0;
}
