// A processor of the tests' own whose controls, groups and metadata each test chooses, and a
// handler that records the messages bindings send to it.
#pragma once

#include "midi/midi_handler.h"
#include "support/ControlsOnlyDsp.h"

#include <string>
#include <utility>
#include <vector>

using MetaList = std::vector<std::pair<std::string, std::string>>;

// Selects which builder call BindingsDsp::add makes. The two bargraph kinds display a value
// instead of taking one, so their calls carry a range but no initial value or step.
enum class ControlKind { Button, CheckButton, VSlider, HSlider, NumEntry, HBargraph, VBargraph };

// One control as plain data, with defaults that let a test spell out just what it cares about:
// {K::Button, "gate"} is an ungrouped button without metadata. The range is dropped for the two
// button kinds, whose builder calls have no place for it.
struct TestControl {
    TestControl(ControlKind k, std::string l, float lo = 0.0f, float hi = 1.0f, MetaList m = {},
                std::string g = {})
        : kind(k), label(std::move(l)), min(lo), max(hi), meta(std::move(m)), group(std::move(g)) {}

    ControlKind kind;
    std::string label;
    float min;
    float max;
    MetaList meta;     // declared just before the control
    std::string group; // the control sits alone in a group of this label, unless empty
};

// Serves one float zone per control and hands their addresses to whatever UI visits it. Tests then
// play both sides: they write a zone through zone() as the audio code would, or read what a
// binding has stored there.
class BindingsDsp : public ControlsOnlyDsp {
public:
    // The zone count comes from the member fControls, because the parameter has been moved from by
    // then. This relies on fControls being declared before fZones, as members are initialised in
    // declaration order.
    explicit BindingsDsp(std::vector<TestControl> controls, MetaList global = {})
        : fControls(std::move(controls)), fGlobal(std::move(global)), fZones(fControls.size(), 0.0f) {}

    // Zones in the order of the controls.
    float& zone(std::size_t index) { return fZones[index]; }
    std::size_t size() const { return fZones.size(); }

    int getNumInputs() override { return 0; }
    int getNumOutputs() override { return 0; }
    // Visits the controls in index order, so the zone addresses reach the UI in ascending order
    // too. Metadata goes out after the group opens and before the control itself, since a visitor
    // attaches pending declarations to the control that follows.
    void buildUserInterface(UI* ui) override {
        for (std::size_t i = 0; i < fControls.size(); ++i) {
            const TestControl& c = fControls[i];
            float* z = &fZones[i];
            if (!c.group.empty()) {
                ui->openHorizontalBox(c.group.c_str());
            }
            for (const auto& [key, value] : c.meta) {
                ui->declare(z, key.c_str(), value.c_str());
            }
            add(ui, c, z);
            if (!c.group.empty()) {
                ui->closeBox();
            }
        }
    }
    // The copy has the same controls and metadata but zones of its own, starting at 0 whatever
    // this object's zones hold now. The caller owns it.
    dsp* clone() override { return new BindingsDsp(fControls, fGlobal); }
    void metadata(Meta* m) override {
        for (const auto& [key, value] : fGlobal) {
            m->declare(key.c_str(), value.c_str());
        }
    }
    using dsp::compute;
    // Does nothing, so zones change only when a test or a visitor writes them.
    void compute(int, float**, float**) override {}

private:
    static void add(UI* ui, const TestControl& c, float* z) {
        const char* label = c.label.c_str();
        switch (c.kind) {
        case ControlKind::Button:
            ui->addButton(label, z);
            break;
        case ControlKind::CheckButton:
            ui->addCheckButton(label, z);
            break;
        case ControlKind::VSlider:
            // The minimum is passed twice, as initial value and as lower bound. The zone itself is
            // not written here: a control ranging from 20 to 20000 still holds 0 until someone
            // stores a value.
            ui->addVerticalSlider(label, z, c.min, c.min, c.max, 0.01f);
            break;
        case ControlKind::HSlider:
            ui->addHorizontalSlider(label, z, c.min, c.min, c.max, 0.01f);
            break;
        case ControlKind::NumEntry:
            ui->addNumEntry(label, z, c.min, c.min, c.max, 0.01f);
            break;
        case ControlKind::HBargraph:
            ui->addHorizontalBargraph(label, z, c.min, c.max);
            break;
        case ControlKind::VBargraph:
            ui->addVerticalBargraph(label, z, c.min, c.max);
            break;
        }
    }

    std::vector<TestControl> fControls;
    MetaList fGlobal;
    std::vector<float> fZones; // sized once and never resized: visitors keep pointers into it
};

// One control for every binding kind, each on every control kind that takes it.
inline std::vector<TestControl> everyBindingKind() {
    using K = ControlKind;
    // Tests address these controls by index, for example zone 0 for "volume" and zone 8 for
    // "bend", and expect messages in this order, so add new entries at the end. The last control
    // carries two bindings with an unrelated key between them, which makes two items on one zone.
    return {
        {K::VSlider, "volume", 20.0f, 20000.0f, {{"midi", "ctrl 7"}}},
        {K::HBargraph, "level", -70.0f, 10.0f, {{"midi", "ctrl 1"}}},
        {K::Button, "gate", 0.0f, 1.0f, {{"midi", "key 60"}}},
        {K::NumEntry, "attack", 0.0f, 10.0f, {{"midi", "keyon 61"}}},
        {K::HSlider, "release", 0.0f, 10.0f, {{"midi", "keyoff 62"}}},
        {K::VBargraph, "touch", 0.0f, 1.0f, {{"midi", "keypress 63"}}},
        {K::CheckButton, "preset", 0.0f, 1.0f, {{"midi", "pgm 3"}}},
        {K::CheckButton, "squeeze", 0.0f, 1.0f, {{"midi", "chanpress 5"}}},
        {K::HSlider, "bend", 0.5f, 2.0f, {{"midi", "pitchbend"}}},
        {K::Button, "play", 0.0f, 1.0f, {{"midi", "start"}}},
        {K::Button, "halt", 0.0f, 1.0f, {{"midi", "stop"}}},
        {K::CheckButton, "beat", 0.0f, 1.0f, {{"midi", "clock"}}},
        {K::HSlider,
         "both",
         0.0f,
         1.0f,
         {{"midi", "ctrl 8"}, {"unit", "Hz"}, {"midi", "pitchwheel"}},
         "pair"},
    };
}

// Bindings send to their handler's own midi operations: this one records them, channel first.
class RecordingHandler : public midi_handler {
public:
    RecordingHandler() : midi_handler("recording") {}

    // One line per call, in call order. Tests clear it to drop messages they do not want to
    // compare.
    std::vector<std::string> sent;

    // Counts the inputs currently registered in the base class, which shows whether a MidiUI has
    // added or removed itself.
    std::size_t receivers() const { return fMidiInputs.size(); }

    using midi_handler::chanPress;
    using midi_handler::ctrlChange;
    using midi_handler::keyOff;
    using midi_handler::keyOn;
    using midi_handler::keyPress;
    using midi_handler::pitchWheel;
    using midi_handler::progChange;

    // The comma operator records the call first and then yields startResult, so a refused start is
    // logged as well.
    bool startMidi() override { return record("startMidi"), startResult; }
    void stopMidi() override { record("stopMidi"); }

    // There is no voice to hand back, hence the null result.
    MapUI* keyOn(int channel, int pitch, int velocity) override {
        record("keyOn", {channel, pitch, velocity});
        return nullptr;
    }
    void keyOff(int channel, int pitch, int velocity) override {
        record("keyOff", {channel, pitch, velocity});
    }
    void keyPress(int channel, int pitch, int press) override { record("keyPress", {channel, pitch, press}); }
    void chanPress(int channel, int press) override { record("chanPress", {channel, press}); }
    void ctrlChange(int channel, int ctrl, int value) override {
        record("ctrlChange", {channel, ctrl, value});
    }
    void pitchWheel(int channel, int wheel) override { record("pitchWheel", {channel, wheel}); }
    void progChange(int channel, int pgm) override { record("progChange", {channel, pgm}); }
    // The date is cut to whole numbers to keep the text comparable: 0.0 gives "startSync 0".
    void startSync(double date) override { record("startSync", {static_cast<int>(date)}); }
    void stopSync(double date) override { record("stopSync", {static_cast<int>(date)}); }
    void clock(double date) override { record("clock", {static_cast<int>(date)}); }

    bool startResult = true;

private:
    // Joins the operation and its arguments with single blanks: keyOn with 0, 60 and 127 becomes
    // "keyOn 0 60 127". Expected strings in the tests must match this exactly.
    void record(const std::string& op, const std::vector<int>& args = {}) {
        std::string line = op;
        for (int a : args) {
            line += " " + std::to_string(a);
        }
        sent.push_back(line);
    }
};
