// What each composite computes: its channel routing, blocks longer than its buffers, and clones.
#include "processing/dsp_combinators.h"
#include "processing/dsp_merger.h"
#include "processing/dsp_parallelizer.h"
#include "processing/dsp_recursiver.h"
#include "processing/dsp_sequencer.h"
#include "processing/dsp_splitter.h"

#include "CombinatorFixtures.h"
#include "support/RecordingUI.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

struct RoutingCase {
    const char* name;
    std::function<std::unique_ptr<dsp>()> build;
    int frames;
    Signals inputs;
    Signals expected;
};

void PrintTo(const RoutingCase& c, std::ostream* os) {
    *os << c.name;
}

class CompositeRouting : public testing::TestWithParam<RoutingCase> {};

TEST_P(CompositeRouting, EachChannelReceivesWhatTheCompositionSays) {
    const RoutingCase& c = GetParam();
    std::unique_ptr<dsp> composite = c.build();
    ASSERT_NE(composite, nullptr);
    ASSERT_EQ(composite->getNumInputs(), static_cast<int>(c.inputs.size()));
    composite->init(48000);
    EXPECT_EQ(runOnce(*composite, c.inputs, c.frames), c.expected);
}

const RoutingCase kRoutingCases[] = {
    {"SequencerFeedsAIntoB",
     [] {
         return compose(createDSPSequencer, new mix_dsp({1, 10}), new delay_dsp(1));
     },
     3,
     {{1, 2, 3}, {4, 5, 6}},
     {{0, 41, 52}}},
    {"ParallelizerOfOneChannelEach",
     [] { return compose(createDSPParallelize, new gain_dsp(1, 2), new gain_dsp(1, 3)); },
     2,
     {{5, 6}, {7, 8}},
     {{10, 12}, {21, 24}}},
    // A takes two inputs and gives one output, so B's channels start at input 2 and output 1.
    {"ParallelizerOffsetsBByAsOwnCounts",
     [] {
         return compose(createDSPParallelize, new mix_dsp({1, 10}), new gain_dsp(2, 3));
     },
     1,
     {{1}, {2}, {3}, {4}},
     {{21}, {9}, {12}}},
    {"SplitterFanOut2To6",
     [] {
         return compose(createDSPSplitter, new constant_dsp(0, {1, 2}), new gain_dsp(6, 1));
     },
     2,
     {},
     {{1, 1}, {2, 2}, {1, 1}, {2, 2}, {1, 1}, {2, 2}}},
    {"SplitterFanOut1To3",
     [] {
         return compose(createDSPSplitter, new mix_dsp({1, 10}), new delay_dsp(3));
     },
     3,
     {{1, 2, 3}, {1, 0, 0}},
     {{0, 11, 2}, {0, 11, 2}, {0, 11, 2}}},
    {"MergerFanIn6To2",
     [] {
         return compose(createDSPMerger, new constant_dsp(0, {1, 2, 4, 8, 16, 32}), new gain_dsp(2, 1));
     },
     2,
     {},
     {{21, 21}, {42, 42}}},
    // Sums of changing signals, frame by frame, into a B that has its own state.
    {"MergerFanIn4To2OfSignals",
     [] { return compose(createDSPMerger, new gain_dsp(4, 1), new delay_dsp(2)); },
     3,
     {{1, 2, 3}, {10, 20, 30}, {100, 200, 300}, {1000, 2000, 3000}},
     {{0, 101, 202}, {0, 1010, 2020}}},
    {"MergerFanIn3To1",
     [] {
         return compose(createDSPMerger, new constant_dsp(0, {1, 2, 4}), new gain_dsp(1, 1));
     },
     1,
     {},
     {{7}}},
    {"RecursiverRunningSum",
     [] {
         return compose(createDSPRecursiver, new mix_dsp({1, 1}), new gain_dsp(1, 1));
     },
     5,
     {{1, 2, 3, 4, 5}},
     {{1, 3, 6, 10, 15}}},
    // Feedback enters A's input 0 (weight 1) and the composite's input A's input 1 (weight 10).
    {"RecursiverFeedsBackIntoAsFirstInputs",
     [] {
         return compose(createDSPRecursiver, new mix_dsp({1, 10}), new gain_dsp(1, 1));
     },
     3,
     {{1, 2, 3}},
     {{10, 30, 60}}},
    {"RecursiverDecay",
     [] {
         return compose(createDSPRecursiver, new mix_dsp({0.5f, 1}), new gain_dsp(1, 1));
     },
     4,
     {{1, 0, 0, 0}},
     {{1, 0.5f, 0.25f, 0.125f}}},
    // A delay in B adds to the loop's own frame: an impulse comes back every second frame.
    {"RecursiverLoopOfTwoFrames",
     [] {
         return compose(createDSPRecursiver, new mix_dsp({1, 1}), new delay_dsp(1));
     },
     6,
     {{1, 0, 0, 0, 0, 0}},
     {{1, 0, 1, 0, 1, 0}}},
};

INSTANTIATE_TEST_SUITE_P(Cases, CompositeRouting, testing::ValuesIn(kRoutingCases), caseName<RoutingCase>);

// Uniform in [-1, 1), a function of channel and frame only, so that any split into blocks sees one
// signal.
float testSample(int channel, int frame) {
    std::uint32_t x = static_cast<std::uint32_t>(channel) * 0x9E3779B9u + static_cast<std::uint32_t>(frame);
    x ^= x >> 16;
    x *= 0x7FEB352Du;
    x ^= x >> 15;
    x *= 0x846CA68Bu;
    x ^= x >> 16;
    return static_cast<float>(x >> 8) / 8388608.0f - 1.0f;
}

Signals testSignals(int channels, int frames) {
    Signals signals(channels, std::vector<float>(frames));
    for (int n = 0; n < channels; ++n) {
        for (int f = 0; f < frames; ++f) {
            signals[n][f] = testSample(n, f);
        }
    }
    return signals;
}

// Composites with state inside, so that a slice boundary that lost or repeated frames would show.
struct StatefulCase {
    const char* name;
    std::function<std::unique_ptr<dsp>()> build;
};

void PrintTo(const StatefulCase& c, std::ostream* os) {
    *os << c.name;
}

const StatefulCase kStatefulCases[] = {
    {"Sequencer", [] { return compose(createDSPSequencer, new delay_dsp(2), new gain_dsp(2, 0.5f)); }},
    {"Parallelizer", [] { return compose(createDSPParallelize, new delay_dsp(1), new gain_dsp(2, 3)); }},
    {"Splitter", [] { return compose(createDSPSplitter, new delay_dsp(2), new delay_dsp(6)); }},
    {"Merger", [] { return compose(createDSPMerger, new delay_dsp(6), new delay_dsp(2)); }},
    {"Recursiver",
     [] {
         return compose(createDSPRecursiver, new mix_dsp({0.5f, 1}), new delay_dsp(1));
     }},
    {"AllFiveNested",
     [] {
         auto loop = compose(createDSPRecursiver, new mix_dsp({0.5f, 1}), new delay_dsp(1));
         auto side = compose(createDSPParallelize, loop.release(), new delay_dsp(3));
         auto split = compose(createDSPSplitter, new delay_dsp(2), side.release());
         auto merge = compose(createDSPMerger, split.release(), new gain_dsp(2, 1));
         return compose(createDSPSequencer, merge.release(), new delay_dsp(2));
     }},
};

class StatefulComposite : public testing::TestWithParam<StatefulCase> {};

// 10000 frames is two full 4096-frame slices and a shorter third one.
TEST_P(StatefulComposite, OneLongBlockComputesWhatShortBlocksDo) {
    constexpr int kFrames = 10000;
    std::unique_ptr<dsp> whole = GetParam().build(), blocked = GetParam().build();
    whole->init(48000);
    blocked->init(48000);
    const Signals inputs = testSignals(whole->getNumInputs(), kFrames);
    const Signals expected = runBlocks(*blocked, inputs, kFrames, 64);
    const Signals actual = runOnce(*whole, inputs, kFrames);
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t n = 0; n < expected.size(); ++n) {
        for (int f = 0; f < kFrames; ++f) {
            ASSERT_EQ(actual[n][f], expected[n][f]) << "output " << n << " frame " << f;
        }
    }
}

std::vector<std::string> describe(dsp& processor) {
    RecordingUI ui;
    processor.buildUserInterface(&ui);
    std::vector<std::string> lines;
    for (const RecordedCall& call : ui.calls) {
        lines.push_back(call.op + " " + call.label + " " + call.address);
    }
    return lines;
}

// A clone is the same composition over clones of A and B: it has state of its own, so after the
// original has run it still computes what a new composite would.
TEST_P(StatefulComposite, ACloneIsTheSameCompositionWithStateOfItsOwn) {
    constexpr int kFrames = 300;
    std::unique_ptr<dsp> original = GetParam().build();
    original->init(48000);
    const Signals inputs = testSignals(original->getNumInputs(), kFrames);
    const Signals fresh = runBlocks(*original, inputs, kFrames, 64);
    std::unique_ptr<dsp> copy(original->clone());
    ASSERT_NE(copy, nullptr);
    const dsp& copied = *copy;
    const dsp& source = *original;
    EXPECT_EQ(typeid(copied), typeid(source));
    EXPECT_EQ(copy->getNumInputs(), original->getNumInputs());
    EXPECT_EQ(copy->getNumOutputs(), original->getNumOutputs());
    EXPECT_EQ(describe(*copy), describe(*original));
    copy->init(48000);
    EXPECT_EQ(runBlocks(*copy, inputs, kFrames, 64), fresh);
}

INSTANTIATE_TEST_SUITE_P(Cases, StatefulComposite, testing::ValuesIn(kStatefulCases), caseName<StatefulCase>);

// A composite built with a small buffer slices a block into its buffer's length: here 7 frames into
// slices of 3, 3 and 1, with the routing of each composite kept in every slice.
TEST(CompositeSlices, BuffersShorterThanTheBlockAreNeverOverrun) {
    const Signals inputs = {{1, 2, 3, 4, 5, 6, 7}};
    const Signals delayed = {{0, 1, 2, 3, 4, 5, 6}};
    dsp_sequencer sequencer(new delay_dsp(1), new gain_dsp(1, 1), 3);
    EXPECT_EQ(runOnce(sequencer, inputs, 7), delayed);
    dsp_splitter splitter(new delay_dsp(1), new gain_dsp(2, 1), 3);
    EXPECT_EQ(runOnce(splitter, inputs, 7), (Signals{delayed[0], delayed[0]}));
    dsp_merger merger(new gain_dsp(2, 1), new delay_dsp(1), 3);
    EXPECT_EQ(runOnce(merger, {inputs[0], inputs[0]}, 7), (Signals{{0, 2, 4, 6, 8, 10, 12}}));
    // A buffer size below one frame still computes, one frame per slice.
    dsp_sequencer unit(new delay_dsp(1), new gain_dsp(1, 1), 0);
    EXPECT_EQ(runOnce(unit, inputs, 7), delayed);
}

} // namespace
