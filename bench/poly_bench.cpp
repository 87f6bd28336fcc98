// Cost of 16 voices through the polyphonic processor against 16 plain computes of the same processor
// and their sum, at the usual block lengths; the difference is what voice management and mixing add.
#include "controls/MapUI.h"
#include "poly/midiToFreq.h"
#include "poly/mydsp_poly.h"
#include "tests/poly/SineSynth.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

namespace {

constexpr int kVoices = 16;
constexpr int kRate = 48000;

int pitchOf(int voice) {
    return 48 + 2 * voice;
}

// 16 notes held through the polyphonic processor.
class PolyRun {
public:
    explicit PolyRun(int frames) : fPoly(new SineSynth(kVoices), kVoices, true, true), fOut(frames) {
        fPoly.init(kRate);
        for (int v = 0; v < kVoices; ++v) {
            fPoly.keyOn(0, pitchOf(v), 100);
        }
    }
    void run() {
        float* outputs[] = {fOut.data()};
        fPoly.compute(static_cast<int>(fOut.size()), nullptr, outputs);
        benchmark::ClobberMemory();
    }

private:
    mydsp_poly fPoly;
    std::vector<float> fOut;
};

// What a caller would write by hand: the same 16 notes, each processor computed into its own
// buffer, then summed.
class PlainRun {
public:
    explicit PlainRun(int frames) : fScratch(frames), fOut(frames) {
        for (int v = 0; v < kVoices; ++v) {
            fVoices.push_back(std::make_unique<SineSynth>(kVoices));
            fVoices.back()->init(kRate);
            MapUI controls;
            fVoices.back()->buildUserInterface(&controls);
            controls.setParamValue("/synth/freq", static_cast<float>(midiToFreq(pitchOf(v))));
            controls.setParamValue("/synth/gain", 100.0f / 127.0f);
            controls.setParamValue("/synth/gate", 1.0f);
        }
    }
    void run() {
        const int frames = static_cast<int>(fOut.size());
        float* voiceOut[] = {fScratch.data()};
        std::fill(fOut.begin(), fOut.end(), 0.0f);
        for (const auto& voice : fVoices) {
            voice->compute(frames, nullptr, voiceOut);
            for (int i = 0; i < frames; ++i) {
                fOut[i] += fScratch[i];
            }
        }
        benchmark::ClobberMemory();
    }

private:
    std::vector<std::unique_ptr<SineSynth>> fVoices;
    std::vector<float> fScratch;
    std::vector<float> fOut;
};

template <class Run>
void single(benchmark::State& state) {
    Run run(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        run.run();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Both in every iteration, one right after the other, so that both meet the same load of a shared
// machine; the time is the polyphonic processor's, "poly_over_plain" the ratio of the two totals.
void paired(benchmark::State& state) {
    const int frames = static_cast<int>(state.range(0));
    PolyRun poly(frames);
    PlainRun plain(frames);
    using Clock = std::chrono::steady_clock;
    Clock::duration polyTotal{};
    Clock::duration plainTotal{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        poly.run();
        const auto t1 = Clock::now();
        plain.run();
        const auto t2 = Clock::now();
        polyTotal += t1 - t0;
        plainTotal += t2 - t1;
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    state.counters["poly_over_plain"] =
        std::chrono::duration<double>(polyTotal).count() / std::chrono::duration<double>(plainTotal).count();
}

} // namespace

BENCHMARK(single<PolyRun>)->Name("polyphonic")->Arg(64)->Arg(256)->Arg(1024);
BENCHMARK(single<PlainRun>)->Name("plain_sum")->Arg(64)->Arg(256)->Arg(1024);
BENCHMARK(paired)->Arg(64)->Arg(256)->Arg(1024)->UseManualTime();

BENCHMARK_MAIN();
