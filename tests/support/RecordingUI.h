// A visitor that records every call of a control description, with the address of each control.
#pragma once

#include "controls/PathBuilder.h"
#include "controls/UI.h"

#include <string>
#include <vector>

// Filled by positional brace lists, so the order of the fields matters; those left out of a list
// keep their defaults.
struct RecordedCall {
    std::string op;      // the visitor operation's name
    std::string label;   // label, or key for declare
    std::string value;   // declare's value
    std::string address; // full address of a control, empty for groups and declarations
    // The caller's pointer, not a copy of the value, so it can be read through only while the
    // control's storage lives.
    float* zone = nullptr;
    float init = 0, min = 0, max = 0, step = 0;
};

// The open groups live in PathBuilder's fGroupLabels: opening pushes a label, closing pops one,
// and buildPath is asked for each control's address. The addresses are therefore right only if the
// calls arrive properly nested.
class RecordingUI : public UI, public PathBuilder {
public:
    std::vector<RecordedCall> calls;

    // Groups opened and not yet closed, outermost first; empty after a balanced description.
    const std::vector<std::string>& openGroups() const { return fGroupLabels; }

    void openTabBox(const char* label) override { openGroup("openTabBox", label); }
    void openHorizontalBox(const char* label) override { openGroup("openHorizontalBox", label); }
    void openVerticalBox(const char* label) override { openGroup("openVerticalBox", label); }
    void closeBox() override {
        calls.push_back({"closeBox", "", "", "", nullptr});
        // A surplus closeBox is still recorded, but popping an empty vector would be undefined
        // behaviour.
        if (!fGroupLabels.empty()) {
            fGroupLabels.pop_back();
        }
    }
    void addButton(const char* label, float* zone) override {
        // A button is given no range, so it is recorded with init 0, min 0, max 1 and step 1.
        addControl("addButton", label, zone, 0, 0, 1, 1);
    }
    void addCheckButton(const char* label, float* zone) override {
        addControl("addCheckButton", label, zone, 0, 0, 1, 1);
    }
    void addVerticalSlider(const char* label, float* zone, float init, float min, float max,
                           float step) override {
        addControl("addVerticalSlider", label, zone, init, min, max, step);
    }
    void addHorizontalSlider(const char* label, float* zone, float init, float min, float max,
                             float step) override {
        addControl("addHorizontalSlider", label, zone, init, min, max, step);
    }
    void addNumEntry(const char* label, float* zone, float init, float min, float max, float step) override {
        addControl("addNumEntry", label, zone, init, min, max, step);
    }
    void addHorizontalBargraph(const char* label, float* zone, float min, float max) override {
        // Bargraphs have neither an initial value nor a step; both are recorded as 0.
        addControl("addHorizontalBargraph", label, zone, 0, min, max, 0);
    }
    void addVerticalBargraph(const char* label, float* zone, float min, float max) override {
        addControl("addVerticalBargraph", label, zone, 0, min, max, 0);
    }
    void addSoundfile(const char* label, const char* url, Soundfile**) override {
        // The url goes into the value field. The Soundfile pointer is not kept, and zone stays
        // null.
        calls.push_back({"addSoundfile", label, url, buildPath(label), nullptr});
    }
    void declare(float* zone, const char* key, const char* value) override {
        calls.push_back({"declare", key, value, "", zone});
    }

private:
    void openGroup(const char* op, const char* label) {
        // The label is copied into a std::string here and below, so it must not be null.
        calls.push_back({op, label, "", "", nullptr});
        fGroupLabels.emplace_back(label);
    }
    void addControl(const char* op, const char* label, float* zone, float init, float min, float max,
                    float step) {
        // The address is built now, while the enclosing groups are still open; after closeBox the
        // same label would give another path.
        calls.push_back({op, label, "", buildPath(label), zone, init, min, max, step});
    }
};
