// A visitor that ignores every call, for visitors that care about only a few of them.
#pragma once

#include "controls/RuntimeExport.h"
#include "controls/UI.h"

// Gives each visitor operation an empty body, so a derived visitor overrides only the calls it
// needs and can still take a full replay. It keeps no state: group nesting, zones and metadata are
// dropped, so a derived class that needs control addresses has to track the open groups itself.
class DOMEGAUGE_API GenericUI : public UI {
public:
    ~GenericUI() override = default;

    void openTabBox(const char*) override {}
    void openHorizontalBox(const char*) override {}
    void openVerticalBox(const char*) override {}
    void closeBox() override {}

    void addButton(const char*, float*) override {}
    void addCheckButton(const char*, float*) override {}
    void addVerticalSlider(const char*, float*, float, float, float, float) override {}
    void addHorizontalSlider(const char*, float*, float, float, float, float) override {}
    void addNumEntry(const char*, float*, float, float, float, float) override {}

    void addHorizontalBargraph(const char*, float*, float, float) override {}
    void addVerticalBargraph(const char*, float*, float, float) override {}

    void addSoundfile(const char*, const char*, Soundfile**) override {}

    void declare(float*, const char*, const char*) override {}
};
