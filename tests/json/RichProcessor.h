// A processor whose description uses every control kind, nested and empty groups, group and
// control metadata, and labels with quotes, backslashes, tabs and UTF-8.
#pragma once

#include "support/ControlsOnlyDsp.h"

#include <array>

class RichProcessor : public ControlsOnlyDsp {
public:
    RichProcessor() : ControlsOnlyDsp(44100) {}

    // Zones of the input controls, one for each; their number is unrelated to the audio inputs
    // counted below.
    std::array<float, 6> fInputs{};
    std::array<float, 2> fOutputs{};
    Soundfile* fSound = nullptr;

    // Differs from the output count, so a description that swaps the two is noticed.
    int getNumInputs() override { return 2; }
    int getNumOutputs() override { return 3; }
    // Metadata with a null zone is declared just before the group or control it describes, so the
    // order of these calls matters. Each open call needs its closeBox.
    void buildUserInterface(UI* ui) override {
        ui->declare(nullptr, "tooltip", "the \"whole\" panel");
        ui->openTabBox("Tabs \"quoted\"");
        ui->declare(nullptr, "layout", "row\\col");
        ui->openHorizontalBox("Sliders\\and\tTabs");
        ui->declare(&fInputs[0], "unit", "Hz");
        ui->declare(&fInputs[0], "scale", "log");
        // Repeats a key already declared for this zone, with another value, to exercise duplicate
        // metadata.
        ui->declare(&fInputs[0], "unit", "repeated");
        ui->addHorizontalSlider("fr\xC3\xA9quence", &fInputs[0], 440, 20, 20000, 0.5f);
        ui->addVerticalSlider("gain", &fInputs[1], -6, -70, 10, 0.08f);
        // With six significant digits the maximum is written 1.23457e+06 and the step 1e-05, so
        // both rounding and exponents come into play.
        ui->addNumEntry("steps", &fInputs[2], 3, 1, 1234567, 0.00001f);
        ui->openVerticalBox("empty");
        ui->closeBox();
        ui->declare(&fInputs[3], "midi", "ctrl 7");
        ui->addButton("gate", &fInputs[3]);
        ui->addCheckButton("mute \"x\" \xE2\x98\x83", &fInputs[4]);
        ui->closeBox();
        ui->openVerticalBox("meters");
        ui->declare(&fOutputs[0], "unit", "dB");
        ui->addHorizontalBargraph("left", &fOutputs[0], -70, 10);
        // Metadata before a sound item belongs to the control after it.
        ui->declare(nullptr, "style", "led");
        ui->addSoundfile("sample", "{'a.wav';'b \"q\".flac'}", &fSound);
        ui->addVerticalBargraph("right", &fOutputs[1], 0, 1);
        ui->addNumEntry("same", &fInputs[5], 0, 0, 1, 1);
        ui->closeBox();
        ui->openVerticalBox("nested");
        ui->openVerticalBox("deeper");
        // Four groups are open at this point, and the four calls that follow close them from this
        // one out to the tab box.
        ui->openHorizontalBox("empty too");
        ui->closeBox();
        ui->closeBox();
        ui->closeBox();
        ui->closeBox();
    }
    // The copy is a new object with zones of its own, and the caller owns it.
    dsp* clone() override { return new RichProcessor(); }
    void metadata(Meta* m) override {
        m->declare("name", "rich");
        m->declare("author", "Ann \"A\" O'Neil");
        m->declare("version", "2.1");
        m->declare("zeta", "tab\there");
    }
    void compute(int, float**, float**) override {}
    using dsp::compute;
};
