/*
 * Checks that a decorator_dsp hands its calls on to the processor it wraps and deletes that
 * processor with itself. A probe appends a line of text to a log for each operation it receives,
 * and the tests drive only the decorator, then compare the log with the lines they expect. The
 * probe writes through raw pointers to the log and the flag, so both are declared before the
 * decorator and outlive it.
 */
#include "processing/decorator_dsp.h"

#include "support/RecordingMeta.h"
#include "support/RecordingUI.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A processor that logs which of its operations were called, with their arguments.
class ProbeDsp : public dsp {
public:
    explicit ProbeDsp(std::vector<std::string>* log, bool* destroyed = nullptr)
        : fLog(log), fDestroyed(destroyed) {}
    ~ProbeDsp() override {
        if (fDestroyed) {
            *fDestroyed = true;
        }
    }
    // The comma operator logs first and then yields the count. The counts 3 and 5 differ, so a
    // decorator that swapped inputs and outputs would fail.
    int getNumInputs() override { return note("inputs"), 3; }
    int getNumOutputs() override { return note("outputs"), 5; }
    void buildUserInterface(UI* ui) override {
        note("ui");
        ui->openVerticalBox("probe");
        ui->closeBox();
    }
    int getSampleRate() override { return note("rate"), 44100; }
    void init(int sr) override { note("init " + std::to_string(sr)); }
    void instanceInit(int sr) override { note("instanceInit " + std::to_string(sr)); }
    void instanceConstants(int sr) override { note("instanceConstants " + std::to_string(sr)); }
    void instanceResetUserInterface() override { note("reset"); }
    void instanceClear() override { note("clear"); }
    // The copy shares the log but gets no flag, so only the deletion of the original probe can set
    // it.
    dsp* clone() override { return note("clone"), new ProbeDsp(fLog); }
    void metadata(Meta* m) override {
        note("metadata");
        m->declare("name", "probe");
    }
    void compute(int count, float**, float**) override { note("compute " + std::to_string(count)); }
    // The word "dated" tells this overload from the undated one in the log; the cast makes 7.0
    // read as "7" rather than "7.000000".
    void compute(double date, int count, float**, float**) override {
        note("dated " + std::to_string(static_cast<int>(date)) + " " + std::to_string(count));
    }

private:
    void note(const std::string& what) { fLog->push_back(what); }
    std::vector<std::string>* fLog;
    bool* fDestroyed;
};

TEST(DecoratorDsp, ForwardsEveryOperationWithItsArguments) {
    std::vector<std::string> log;
    decorator_dsp decorator(new ProbeDsp(&log));
    EXPECT_EQ(decorator.getNumInputs(), 3);
    EXPECT_EQ(decorator.getNumOutputs(), 5);
    EXPECT_EQ(decorator.getSampleRate(), 44100);
    // Distinct arguments 1, 2 and 3 show that no call was forwarded with another's rate.
    decorator.init(1);
    decorator.instanceInit(2);
    decorator.instanceConstants(3);
    decorator.instanceResetUserInterface();
    decorator.instanceClear();
    RecordingUI ui;
    decorator.buildUserInterface(&ui);
    RecordingMeta meta;
    decorator.metadata(&meta);
    decorator.compute(16, nullptr, nullptr);
    decorator.compute(7.0, 32, nullptr, nullptr);
    const std::vector<std::string> expected = {
        "inputs", "outputs", "rate", "init 1",   "instanceInit 2", "instanceConstants 3",
        "reset",  "clear",   "ui",   "metadata", "compute 16",     "dated 7 32"};
    // Comparing whole vectors also catches an extra, missing or reordered call.
    EXPECT_EQ(log, expected);
    EXPECT_EQ(ui.calls.size(), 2u);
    ASSERT_EQ(meta.entries.size(), 1u);
}

TEST(DecoratorDsp, CloneWrapsACloneOfTheWrappedProcessor) {
    std::vector<std::string> log;
    decorator_dsp decorator(new ProbeDsp(&log));
    dsp* copy = decorator.clone();
    ASSERT_NE(dynamic_cast<decorator_dsp*>(copy), nullptr);
    // Construction logs nothing, so this one entry is the wrapped probe's own clone call.
    EXPECT_EQ(log, std::vector<std::string>{"clone"});
    copy->compute(4, nullptr, nullptr); // reaches the cloned probe, which logs into the same list
    EXPECT_EQ(log.back(), "compute 4");
    delete copy;
}

TEST(DecoratorDsp, DestructionDeletesTheWrappedProcessorAndToleratesNull) {
    std::vector<std::string> log;
    bool destroyed = false;
    delete new decorator_dsp(new ProbeDsp(&log, &destroyed));
    EXPECT_TRUE(destroyed);
    // Nothing is left to check here: the case passes if the deletion returns.
    delete new decorator_dsp(nullptr);
}

} // namespace
