// A small synthesiser of the tests' own, made to be played as voices: a sine with note controls
// (freq, gate, gain), a shared volume, an instant attack and a short linear release to exactly 0.
#pragma once

#include "controls/ZoneAccess.h"
#include "processing/dsp.h"

#include <atomic>
#include <cmath>
#include <string>

// Counts what the voice hand-over must prevent: a processor cleared while it computes a block.
struct SynthWatch {
    std::atomic<int> clearsDuringCompute{0};
};

class SineSynth : public dsp {
public:
    static constexpr int kReleaseFrames = 240;

    explicit SineSynth(int nvoices, SynthWatch* watch = nullptr) : fVoices(nvoices), fWatch(watch) {}

    int getNumInputs() override { return 0; }
    int getNumOutputs() override { return 1; }
    void buildUserInterface(UI* ui) override {
        ui->openVerticalBox("synth");
        ui->addHorizontalSlider("freq", &fFreq, 440.0f, 20.0f, 20000.0f, 0.01f);
        ui->addHorizontalSlider("gain", &fGain, 0.5f, 0.0f, 1.0f, 0.01f);
        ui->addButton("gate", &fGate);
        ui->addHorizontalSlider("volume", &fVolume, 1.0f, 0.0f, 1.0f, 0.01f);
        ui->closeBox();
    }
    int getSampleRate() override { return fRate; }
    void init(int sample_rate) override { instanceInit(sample_rate); }
    void instanceInit(int sample_rate) override {
        instanceConstants(sample_rate);
        instanceResetUserInterface();
        instanceClear();
    }
    void instanceConstants(int sample_rate) override { fRate = sample_rate; }
    void instanceResetUserInterface() override {
        storeZone(&fFreq, 440.0f);
        storeZone(&fGain, 0.5f);
        storeZone(&fGate, 0.0f);
        storeZone(&fVolume, 1.0f);
    }
    void instanceClear() override {
        if (fWatch && fComputing.load()) {
            fWatch->clearsDuringCompute.fetch_add(1);
        }
        fPhase = 0.0;
        fEnvelope = 0.0f;
    }
    dsp* clone() override { return new SineSynth(fVoices, fWatch); }
    void metadata(Meta* m) override {
        m->declare("name", "sine");
        m->declare("nvoices", std::to_string(fVoices).c_str());
    }
    using dsp::compute;
    void compute(int count, float** /*inputs*/, float** outputs) override {
        fComputing.store(true);
        const double step = 2.0 * M_PI * loadZone(&fFreq) / (fRate > 0 ? fRate : 48000);
        const float level = loadZone(&fGain) * loadZone(&fVolume);
        const bool held = loadZone(&fGate) > 0.0f;
        for (int i = 0; i < count; ++i) {
            fEnvelope = held ? 1.0f : std::fmax(0.0f, fEnvelope - 1.0f / kReleaseFrames);
            outputs[0][i] = level * fEnvelope * static_cast<float>(std::sin(fPhase));
            // Wrapped per frame, so that the signal does not depend on how frames are split into blocks.
            fPhase += step;
            if (fPhase >= 2.0 * M_PI) {
                fPhase -= 2.0 * M_PI;
            }
        }
        fComputing.store(false);
    }

private:
    int fVoices;
    SynthWatch* fWatch;
    int fRate = 0;
    float fFreq = 440.0f;
    float fGain = 0.5f;
    float fGate = 0.0f;
    float fVolume = 1.0f;
    double fPhase = 0.0;
    float fEnvelope = 0.0f;
    std::atomic<bool> fComputing{false};
};
