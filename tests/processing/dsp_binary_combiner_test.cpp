// What every composite shares: forwarding to A then B, ownership, and the control description.
#include "processing/dsp_merger.h"
#include "processing/dsp_parallelizer.h"
#include "processing/dsp_recursiver.h"
#include "processing/dsp_sequencer.h"
#include "processing/dsp_splitter.h"

#include "CombinatorFixtures.h"
#include "support/RecordingMeta.h"
#include "support/RecordingUI.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

// A one-in, one-out processor that logs, under its own name, the operations it receives.
class probe_dsp : public dsp {
public:
    // The log is borrowed and has to outlive the probe, whose destructor still writes to it.
    probe_dsp(std::string name, int rate, std::vector<std::string>* log)
        : fName(std::move(name)), fRate(rate), fLog(log) {}
    ~probe_dsp() override { note("deleted"); }
    int getNumInputs() override { return 1; }
    int getNumOutputs() override { return 1; }
    void buildUserInterface(UI*) override {}
    int getSampleRate() override { return fRate; }
    void init(int sr) override { note("init " + std::to_string(sr)); }
    void instanceInit(int sr) override { note("instanceInit " + std::to_string(sr)); }
    void instanceConstants(int sr) override { note("instanceConstants " + std::to_string(sr)); }
    void instanceResetUserInterface() override { note("reset"); }
    void instanceClear() override { note("clear"); }
    dsp* clone() override { return new probe_dsp(fName, fRate, fLog); }
    void metadata(Meta* m) override { m->declare("name", fName.c_str()); }
    void compute(int count, float**, float** outputs) override {
        note("compute " + std::to_string(count));
        // Silence is written so that a composite passing A's output on to B has defined samples to
        // read.
        std::fill(outputs[0], outputs[0] + count, 0.0f);
    }
    // Logged under a different word, so a composite that passed the date on to A or B would show
    // up in the log.
    void compute(double, int count, float**, float**) override { note("dated " + std::to_string(count)); }

private:
    // The name in front tells A's entries from B's in the one log they share, which makes their
    // relative order visible.
    void note(const std::string& what) { fLog->push_back(fName + " " + what); }
    std::string fName;
    int fRate;
    std::vector<std::string>* fLog;
};

using Construct = std::function<dsp*(dsp* a, dsp* b)>;

// A way to build one kind of composite from A and B, which the result then owns. The group is kept
// apart from the name because they can differ: the "Merger" case has the tab label "Merge".
struct KindCase {
    const char* name;
    Construct construct;
    const char* group; // the tab label of its control description
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the raw
// bytes of the struct.
void PrintTo(const KindCase& c, std::ostream* os) {
    *os << c.name;
}

// The tests pass in processors with one input and one output, which suit every kind here: the
// counts are equal, 1 divides 1, and the recursiver's feedback finds as many channels as it needs.
const KindCase kKinds[] = {
    {"Sequencer", [](dsp* a, dsp* b) { return new dsp_sequencer(a, b, 16); }, "Sequencer"},
    {"Parallelizer", [](dsp* a, dsp* b) { return new dsp_parallelizer(a, b, 16); }, "Parallelizer"},
    {"Splitter", [](dsp* a, dsp* b) { return new dsp_splitter(a, b, 16); }, "Splitter"},
    {"Merger", [](dsp* a, dsp* b) { return new dsp_merger(a, b, 16); }, "Merge"},
    {"Recursiver", [](dsp* a, dsp* b) { return new dsp_recursiver(a, b); }, "Recursiver"},
    {"SplitterOfEqualCounts",
     [](dsp* a, dsp* b) {
         // With equal counts the creation function makes a sequencer, hence that label. The error
         // text is dropped because one-channel processors always match.
         std::string error;
         return createDSPSplitter(a, b, error);
     },
     "Sequencer"},
};

class EveryComposite : public testing::TestWithParam<KindCase> {};

// The log is declared before the composite, so it is still alive when the probes' destructors
// write to it.
TEST_P(EveryComposite, ForwardsToAThenBAndDeletesAThenB) {
    std::vector<std::string> log;
    std::unique_ptr<dsp> composite(
        GetParam().construct(new probe_dsp("A", 11, &log), new probe_dsp("B", 22, &log)));
    // The rate comes from A; an answer of 22 would mean that B was asked.
    EXPECT_EQ(composite->getSampleRate(), 11);
    composite->init(48000);
    composite->instanceInit(44100);
    composite->instanceConstants(96000);
    composite->instanceResetUserInterface();
    composite->instanceClear();
    RecordingMeta meta;
    composite->metadata(&meta);
    EXPECT_EQ(meta.entries, (std::vector<std::pair<std::string, std::string>>{{"name", "A"}, {"name", "B"}}));
    const std::vector<std::string> expected = {"A init 48000",
                                               "B init 48000",
                                               "A instanceInit 44100",
                                               "B instanceInit 44100",
                                               "A instanceConstants 96000",
                                               "B instanceConstants 96000",
                                               "A reset",
                                               "B reset",
                                               "A clear",
                                               "B clear"};
    // Reading the rate and the metadata leaves no entries, because the probe does not log those
    // two.
    EXPECT_EQ(log, expected);

    // The dated form runs the composite's own routing, which calls A's and B's undated form.
    log.clear();
    float in[2][1] = {}, out[2][1] = {}; // two channels each, for the parallelizer's B
    float* inputs[] = {in[0], in[1]};
    float* outputs[] = {out[0], out[1]};
    // The date 1000.0 is not seen by the probes: an entry "A dated 1" would mean it had been
    // forwarded.
    composite->compute(1000.0, 1, inputs, outputs);
    EXPECT_EQ(log, (std::vector<std::string>{"A compute 1", "B compute 1"}));

    log.clear();
    // Deletes the composite now rather than at the end of the scope, so that the log can still be
    // checked.
    composite.reset();
    EXPECT_EQ(log, (std::vector<std::string>{"A deleted", "B deleted"}));
}

// A's controls sit in a "DSP1" box and B's in a "DSP2" box of a tab named after the composite, so
// that A's and B's "gain" sliders get distinct addresses and keep their own zones and values.
TEST_P(EveryComposite, DescribesAUnderDsp1AndBUnderDsp2) {
    // The two sliders share the label "gain" but start at 2 and 3, which tells them apart below.
    std::unique_ptr<dsp> composite(GetParam().construct(new gain_dsp(1, 2), new gain_dsp(1, 3)));
    RecordingUI ui;
    composite->buildUserInterface(&ui);
    const std::string group = GetParam().group;
    std::vector<std::string> lines;
    for (const RecordedCall& call : ui.calls) {
        // Parts a call does not have are empty but keep their separators, so an open box ends in
        // one space and a closeBox in two.
        lines.push_back(call.op + " " + call.label + " " + call.address);
    }
    const std::vector<std::string> expected = {"openTabBox " + group + " ",
                                               "openVerticalBox DSP1 ",
                                               "addHorizontalSlider gain /" + group + "/DSP1/gain",
                                               "closeBox  ",
                                               "openVerticalBox DSP2 ",
                                               "addHorizontalSlider gain /" + group + "/DSP2/gain",
                                               "closeBox  ",
                                               "closeBox  "};
    // Has to stop the test on a mismatch, because the checks below index the sliders as calls 2
    // and 5.
    ASSERT_EQ(lines, expected);
    EXPECT_EQ(ui.calls[2].init, 2.0f);
    EXPECT_EQ(ui.calls[5].init, 3.0f);
    // Each zone is the address of one gain_dsp's own value; equal zones would mean that one slider
    // moved both gains.
    EXPECT_NE(ui.calls[2].zone, ui.calls[5].zone);
}

INSTANTIATE_TEST_SUITE_P(Kinds, EveryComposite, testing::ValuesIn(kKinds), caseName<KindCase>);

// One way of restarting a processor that has already run.
struct RestartCase {
    const char* name;
    std::function<void(dsp&)> restart;
};

void PrintTo(const RestartCase& c, std::ostream* os) {
    *os << c.name;
}

class RecursiverRestart : public testing::TestWithParam<RestartCase> {};

// A running sum that is cleared or reinitialised starts again from 0, like a new one, rather than
// from the sum that was left in its feedback loop.
TEST_P(RecursiverRestart, TheFeedbackLoopStartsAgainFromSilence) {
    // The mixer has two inputs and the gain feeds one of them, which leaves one input for the
    // signal. Each output is the input plus the previous output: 1 + 0 = 1, 2 + 1 = 3, 3 + 3 = 6.
    auto sum = compose(createDSPRecursiver, new mix_dsp({1, 1}), new gain_dsp(1, 1));
    sum->init(48000);
    ASSERT_EQ(runOnce(*sum, {{1, 2, 3}}, 3), (Signals{{1, 3, 6}}));
    // Neither fixture remembers past samples, so any leftover can only sit in the composite's own
    // feedback. With the 6 still there, the next outputs would be 7 and 9 instead of 1 and 3.
    GetParam().restart(*sum);
    EXPECT_EQ(runOnce(*sum, {{1, 2}}, 2), (Signals{{1, 3}}));
}

// The different rate in the last two cases has no effect on the expected sums, since neither
// fixture's output depends on it.
const RestartCase kRestarts[] = {
    {"InstanceClear", [](dsp& d) { d.instanceClear(); }},
    {"InstanceInit", [](dsp& d) { d.instanceInit(44100); }},
    {"Init", [](dsp& d) { d.init(44100); }},
};

// The generated names become part of the test names, so each has to be unique and made of letters
// and digits.
INSTANTIATE_TEST_SUITE_P(Restarts, RecursiverRestart, testing::ValuesIn(kRestarts), caseName<RestartCase>);

} // namespace
