/*
 * Runs the functions that create composites over a table of channel counts and checks what each
 * combination yields. A row gives the counts of A and B and either the expected class with its
 * resulting counts or the exact error text. A and B are built from the counts alone and no audio
 * is computed, so only the creation rules are tested. Ownership is part of the check: A and B stay
 * with the test until a composite has been made.
 */
#include "processing/dsp_combinators.h"
#include "processing/dsp_merger.h"
#include "processing/dsp_parallelizer.h"
#include "processing/dsp_recursiver.h"
#include "processing/dsp_sequencer.h"
#include "processing/dsp_splitter.h"

#include "CombinatorFixtures.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

// The composite class of a processor, by name.
std::string kindOf(dsp* processor) {
    // The casts test the dynamic type, so this sees which class a creation function really chose,
    // such as a sequencer returned by the splitter's function. A null pointer fails every cast and
    // gives "other".
    if (dynamic_cast<dsp_sequencer*>(processor) != nullptr) {
        return "dsp_sequencer";
    }
    if (dynamic_cast<dsp_parallelizer*>(processor) != nullptr) {
        return "dsp_parallelizer";
    }
    if (dynamic_cast<dsp_splitter*>(processor) != nullptr) {
        return "dsp_splitter";
    }
    if (dynamic_cast<dsp_merger*>(processor) != nullptr) {
        return "dsp_merger";
    }
    if (dynamic_cast<dsp_recursiver*>(processor) != nullptr) {
        return "dsp_recursiver";
    }
    return "other";
}

// One row of the table. An empty kind selects the failure branch of the test, so a row that
// expects success must name its class.
struct CreationCase {
    const char* name;
    CreateComposite create;
    int aIn, aOut, bIn, bOut;
    // On success: the class made and its channel counts; on failure (kind empty): the error text.
    std::string kind;
    // The defaults let a success row end after its counts. A failure row writes 0, 0 only to reach
    // the error text, as aggregate members are filled in order, and the test does not read those
    // zeros.
    int inputs = 0, outputs = 0;
    std::string error = {};
};

void PrintTo(const CreationCase& c, std::ostream* os) {
    *os << c.name;
}

class CreateComposites : public testing::TestWithParam<CreationCase> {};

// Each function checks the counts in its order and either makes the expected class, leaving the error
// text alone, or returns null with the exact text and leaves A and B to the caller.
TEST_P(CreateComposites, MakeTheCompositeOrReportTheMismatch) {
    const CreationCase& c = GetParam();
    // The number of outputs is the length of the vector, so a count of 0 gives an empty one. The
    // value 1.0f plays no part in the result.
    auto a = std::make_unique<constant_dsp>(c.aIn, std::vector<float>(c.aOut, 1.0f));
    auto b = std::make_unique<constant_dsp>(c.bIn, std::vector<float>(c.bOut, 1.0f));
    // A marker that shows whether the function wrote to the text: it has to survive a success, and
    // on failure it has to be replaced, since appending to it would break the exact comparison.
    std::string error = "untouched";
    // Plain pointers are passed so that the unique_ptrs still own A and B if creation fails.
    std::unique_ptr<dsp> composite(c.create(a.get(), b.get(), error));
    if (c.kind.empty()) {
        EXPECT_EQ(composite, nullptr);
        EXPECT_EQ(error, c.error);
        return; // a and b were not taken: deleting them here must be the only deletion
    }
    // Without these releases, A and B would be deleted twice: by the composite and by their
    // unique_ptrs.
    a.release(); // owned by the composite now
    b.release();
    // Stops here on null, with the function's own text as the message, because the checks below
    // use the composite.
    ASSERT_NE(composite, nullptr) << error;
    EXPECT_EQ(error, "untouched");
    EXPECT_EQ(kindOf(composite.get()), c.kind);
    EXPECT_EQ(composite->getNumInputs(), c.inputs);
    EXPECT_EQ(composite->getNumOutputs(), c.outputs);
}

// Strings at namespace scope in one source file are initialised in order of definition, so these
// must stay above the table that copies and joins them.
const std::string kSplitterNoOutputs =
    "Connection error in dsp_splitter : the first expression has no outputs\n";
const std::string kMergerNoOutputs = "Connection error in dsp_merger : the first expression has no outputs\n";
// The recursiver's text is this header followed by one sentence for each condition that failed,
// outputs before inputs.
const std::string kRecursiverHeader = "Connection error in : dsp_recursiver\n";
// The counts are written into the text, so it fits only rows where A has 1 output and B has 2
// inputs.
const std::string kRecursiverOutputs = "The number of outputs 1 of the first expression should be greater or "
                                       "equal to the number of inputs (2) of the second expression\n";
// Fits only rows where A has 1 input and B has 2 outputs.
const std::string kRecursiverInputs = "The number of inputs 1 of the first expression should be greater or "
                                      "equal to the number of outputs (2) of the second expression\n";

// The four numbers are A's inputs and outputs, then B's. A sequencer, splitter or merger has A's
// inputs and B's outputs. A parallelizer adds both: 1 + 3 = 4 inputs and 2 + 4 = 6 outputs. A
// recursiver has A's outputs, and its inputs are those of A that B does not feed: 3 - 1 = 2. Rows
// named "Before" break two rules at once and fix which one is reported: with 0 outputs and 0
// inputs, the missing outputs win.
const CreationCase kCreationCases[] = {
    {"SequencerOfMatchingCounts", createDSPSequencer, 1, 2, 2, 3, "dsp_sequencer", 1, 3},
    {"SequencerMismatch", createDSPSequencer, 1, 2, 3, 1, "", 0, 0,
     "Connection error int dsp_sequencer : the number of outputs (2) of A must be equal to the number of "
     "inputs (3) of B\n"},
    {"ParallelizerOfAnyCounts", createDSPParallelize, 1, 2, 3, 4, "dsp_parallelizer", 4, 6},
    {"ParallelizerOfNoChannels", createDSPParallelize, 0, 0, 0, 0, "dsp_parallelizer", 0, 0},
    {"SplitterOfEqualCountsIsASequencer", createDSPSplitter, 1, 2, 2, 1, "dsp_sequencer", 1, 1},
    {"SplitterFanOut2To6", createDSPSplitter, 1, 2, 6, 1, "dsp_splitter", 1, 1},
    {"SplitterFanOut1To3", createDSPSplitter, 0, 1, 3, 3, "dsp_splitter", 0, 3},
    {"SplitterNoOutputsBeforeDivisibility", createDSPSplitter, 1, 0, 3, 1, "", 0, 0, kSplitterNoOutputs},
    {"SplitterNoOutputsBeforeNoInputs", createDSPSplitter, 1, 0, 0, 1, "", 0, 0, kSplitterNoOutputs},
    {"SplitterNoInputs", createDSPSplitter, 1, 2, 0, 1, "", 0, 0,
     "Connection error in dsp_splitter : the second expression has no inputs\n"},
    {"SplitterNotADivisor", createDSPSplitter, 1, 4, 6, 1, "", 0, 0,
     "Connection error in dsp_splitter : the number of outputs (4) of the first expression should be a "
     "divisor of the number of inputs (6) of the second expression\n"},
    {"SplitterIntoFewerInputs", createDSPSplitter, 1, 6, 2, 1, "", 0, 0,
     "Connection error in dsp_splitter : the number of outputs (6) of the first expression should be a "
     "divisor of the number of inputs (2) of the second expression\n"},
    {"MergerOfEqualCountsIsASequencer", createDSPMerger, 1, 2, 2, 1, "dsp_sequencer", 1, 1},
    {"MergerFanIn6To2", createDSPMerger, 3, 6, 2, 5, "dsp_merger", 3, 5},
    {"MergerNotAMultiple", createDSPMerger, 1, 3, 2, 1, "", 0, 0,
     "Connection error in dsp_merger : the number of outputs (3) of the first expression should be a "
     "multiple of the number of inputs (2) of the second expression\n"},
    {"MergerIntoMoreInputs", createDSPMerger, 1, 2, 4, 1, "", 0, 0,
     "Connection error in dsp_merger : the number of outputs (2) of the first expression should be a "
     "multiple of the number of inputs (4) of the second expression\n"},
    {"MergerNoOutputsBeforeDivisibility", createDSPMerger, 1, 0, 2, 1, "", 0, 0, kMergerNoOutputs},
    {"MergerNoOutputsBeforeNoInputs", createDSPMerger, 1, 0, 0, 1, "", 0, 0, kMergerNoOutputs},
    {"MergerNoInputs", createDSPMerger, 1, 2, 0, 1, "", 0, 0,
     "Connection error in dsp_merger : the second expression has no inputs\n"},
    {"RecursiverWithOwnInputs", createDSPRecursiver, 3, 2, 1, 1, "dsp_recursiver", 2, 2},
    {"RecursiverOfEqualCounts", createDSPRecursiver, 2, 2, 2, 2, "dsp_recursiver", 0, 2},
    {"RecursiverTooFewOutputs", createDSPRecursiver, 2, 1, 2, 1, "", 0, 0,
     kRecursiverHeader + kRecursiverOutputs},
    {"RecursiverTooFewInputs", createDSPRecursiver, 1, 2, 1, 2, "", 0, 0,
     kRecursiverHeader + kRecursiverInputs},
    {"RecursiverBothCountsWrong", createDSPRecursiver, 1, 1, 2, 2, "", 0, 0,
     kRecursiverHeader + kRecursiverOutputs + kRecursiverInputs},
};

// Makes one test per row, named after the row, so a failure points straight to its channel counts.
INSTANTIATE_TEST_SUITE_P(Cases, CreateComposites, testing::ValuesIn(kCreationCases), caseName<CreationCase>);

} // namespace
