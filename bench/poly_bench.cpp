// Cost of 16 voices through the polyphonic processor against 16 plain computes of the same processor
// and their sum, at the usual block lengths; the difference is what voice management and mixing add.
#include "controls/MapUI.h"
#include "poly/mydsp_poly.h"
#include "tests/poly/SineSynth.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int kVoices = 16;
constexpr int kRate = 48000;

int pitchOf(int voice) {
    return 48 + 2 * voice;
}

void polyphonic(benchmark::State& state) {
    const int frames = static_cast<int>(state.range(0));
    mydsp_poly poly(new SineSynth(kVoices), kVoices, true, true);
    poly.init(kRate);
    for (int v = 0; v < kVoices; ++v) {
        poly.keyOn(0, pitchOf(v), 100);
    }
    std::vector<float> out(frames);
    float* outputs[] = {out.data()};
    for (auto _ : state) {
        poly.compute(frames, nullptr, outputs);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * frames);
}

// What a caller would write by hand: each voice computed into its own buffer, then summed.
void plainSum(benchmark::State& state) {
    const int frames = static_cast<int>(state.range(0));
    std::vector<std::unique_ptr<SineSynth>> voices;
    for (int v = 0; v < kVoices; ++v) {
        voices.push_back(std::make_unique<SineSynth>(kVoices));
        voices.back()->init(kRate);
        MapUI controls;
        voices.back()->buildUserInterface(&controls);
        controls.setParamValue("/synth/freq",
                               static_cast<float>(440.0 * std::pow(2.0, (pitchOf(v) - 69) / 12.0)));
        controls.setParamValue("/synth/gain", 100.0f / 127.0f);
        controls.setParamValue("/synth/gate", 1.0f);
    }
    std::vector<float> scratch(frames);
    std::vector<float> out(frames);
    float* voiceOut[] = {scratch.data()};
    for (auto _ : state) {
        std::fill(out.begin(), out.end(), 0.0f);
        for (const auto& voice : voices) {
            voice->compute(frames, nullptr, voiceOut);
            for (int i = 0; i < frames; ++i) {
                out[i] += scratch[i];
            }
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * frames);
}

} // namespace

BENCHMARK(polyphonic)->Arg(64)->Arg(256)->Arg(1024);
BENCHMARK(plainSum)->Arg(64)->Arg(256)->Arg(1024);

BENCHMARK_MAIN();
