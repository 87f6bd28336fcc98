// Compositions that nest the level meter: where its controls are found and what reaches them.
#include "processing/MeterTokens.h"
#include "processing/dsp_combinators.h"
#include "processing/mydsp.h"
#include "json/JSONUI.h"
#include "json/JSONUIDecoder.h"

#include "CombinatorFixtures.h"
#include "support/RecordingUI.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr int kChannels = mydsp::kChannels;

std::map<std::string, float*> zonesByAddress(dsp& processor) {
    RecordingUI ui;
    processor.buildUserInterface(&ui);
    std::map<std::string, float*> zones;
    for (const RecordedCall& call : ui.calls) {
        if (!call.address.empty()) {
            EXPECT_TRUE(zones.emplace(call.address, call.zone).second) << "two controls at " << call.address;
        }
    }
    return zones;
}

// The level, in dB, that a meter reads for a sample of this magnitude.
float levelOf(float magnitude) {
    return 20.0f * std::log10(magnitude);
}

struct MeterReading {
    std::string prefix;                // the meter's group address, ending in "/Meter/"
    std::function<float(int)> levelDb; // channel N's expected level
};

struct MeterCase {
    const char* name;
    std::function<std::unique_ptr<dsp>()> build;
    std::vector<MeterReading> meters;
    int controls; // every control the composite describes
};

void PrintTo(const MeterCase& c, std::ostream* os) {
    *os << c.name;
}

std::vector<float> evenOdd(int channels, float even, float odd) {
    std::vector<float> values(channels);
    for (int n = 0; n < channels; ++n) {
        values[n] = n % 2 == 0 ? even : odd;
    }
    return values;
}

const MeterCase kMeterCases[] = {
    {"SplitterSpreadsTwoSignalsOverTheMeterInsideAParallelizer",
     [] {
         auto split = compose(createDSPSplitter, new constant_dsp(0, {1.0f, 0.1f}), new mydsp());
         return compose(createDSPParallelize, split.release(), new gain_dsp(1, 2));
     },
     {{"/Parallelizer/DSP1/Splitter/DSP2/Meter/", [](int n) { return n % 2 == 0 ? 0.0f : levelOf(0.1f); }}},
     kChannels + 1},
    // Outputs 0..63 all give 0.5; of outputs 64..127 only the odd ones do, so odd meters see 1.0.
    {"MergerSumsTwoHalvesIntoTheMeter",
     [] {
         std::vector<float> values(kChannels, 0.5f);
         const std::vector<float> upper = evenOdd(kChannels, 0.0f, 0.5f);
         values.insert(values.end(), upper.begin(), upper.end());
         return compose(createDSPMerger, new constant_dsp(0, values), new mydsp());
     },
     {{"/Merge/DSP2/Meter/", [](int n) { return n % 2 == 0 ? levelOf(0.5f) : 0.0f; }}},
     kChannels},
    // The second meter hears the first one's silent outputs.
    {"SequencerOfTwoMeters",
     [] {
         auto first = compose(createDSPSequencer, new constant_dsp(0, std::vector<float>(kChannels, 1.0f)),
                              new mydsp());
         return compose(createDSPSequencer, first.release(), new mydsp());
     },
     {{"/Sequencer/DSP1/Sequencer/DSP2/Meter/", [](int) { return 0.0f; }},
      {"/Sequencer/DSP2/Meter/", [](int) { return mydsp::kFloorDb; }}},
     2 * kChannels},
    // The meter in the loop measures A's outputs, while its own silent outputs go back into A.
    {"RecursiverWithTheMeterInItsLoop",
     [] {
         return compose(createDSPRecursiver, new constant_dsp(kChannels, evenOdd(kChannels, 0.1f, 1.0f)),
                        new mydsp());
     },
     {{"/Recursiver/DSP2/Meter/", [](int n) { return n % 2 == 0 ? levelOf(0.1f) : 0.0f; }}},
     kChannels},
};

class NestedMeter : public testing::TestWithParam<MeterCase> {};

// At rate 1 the meter falls 80 dB per frame, so after a few frames each meter shows its input's level.
TEST_P(NestedMeter, EachMeterIsFoundAtItsNestedAddressAndReadsWhatReachedIt) {
    const MeterCase& c = GetParam();
    std::unique_ptr<dsp> composite = c.build();
    ASSERT_NE(composite, nullptr);
    composite->init(1);
    runOnce(*composite, Signals(composite->getNumInputs(), std::vector<float>(4, 1.0f)), 4);
    const std::map<std::string, float*> zones = zonesByAddress(*composite);
    EXPECT_EQ(static_cast<int>(zones.size()), c.controls);
    for (const MeterReading& meter : c.meters) {
        for (int n = 0; n < kChannels; ++n) {
            const std::string address = meter.prefix + std::to_string(n) + "/" + kMeterTokens[n];
            const auto found = zones.find(address);
            ASSERT_NE(found, zones.end()) << address;
            EXPECT_NEAR(*found->second, meter.levelDb(n), 1e-4) << address;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, NestedMeter, testing::ValuesIn(kMeterCases), caseName<MeterCase>);

using nlohmann::json;

void collectAddresses(const json& items, std::vector<std::string>& addresses) {
    for (const json& item : items) {
        if (item.contains("items")) {
            collectAddresses(item.at("items"), addresses);
        } else {
            addresses.push_back(item.at("address"));
        }
    }
}

// Two gains side by side, then the meter.
std::unique_ptr<dsp> gainsThenMeter() {
    auto gains = compose(createDSPParallelize, new gain_dsp(1, 2), new gain_dsp(kChannels - 1, 1));
    return compose(createDSPSequencer, gains.release(), new mydsp());
}

std::string describeAsJson(dsp& processor) {
    JSONUI writer(processor.getNumInputs(), processor.getNumOutputs());
    processor.metadata(&writer);
    processor.buildUserInterface(&writer);
    return writer.JSON();
}

// Every visitor call in order, without the zones, which differ between a processor and a decoder.
template <typename Described>
std::vector<std::string> visitLines(Described& described) {
    RecordingUI ui;
    described.buildUserInterface(&ui);
    std::vector<std::string> lines;
    for (const RecordedCall& call : ui.calls) {
        lines.push_back(call.op + " " + call.label + " " + call.value + " " + call.address + " " +
                        std::to_string(call.init) + " " + std::to_string(call.min) + " " +
                        std::to_string(call.max) + " " + std::to_string(call.step));
    }
    return lines;
}

// The JSON description nests the composites' groups, gives every control the address the visitors
// build, and takes A's metadata before B's.
TEST(NestedCompositeJson, DescribesTheNestedGroupsAndAddresses) {
    std::unique_ptr<dsp> composite = gainsThenMeter();
    ASSERT_NE(composite, nullptr);
    const json document = json::parse(describeAsJson(*composite));

    EXPECT_EQ(document.at("name"), "gain"); // the first "name" declared is the first gain's
    EXPECT_EQ(document.at("filename"), "peakwatch");
    EXPECT_EQ(document.at("inputs"), "64");
    EXPECT_EQ(document.at("outputs"), "64");

    const json& ui = document.at("ui");
    ASSERT_EQ(ui.size(), 1u);
    EXPECT_EQ(ui[0].at("type"), "tgroup");
    EXPECT_EQ(ui[0].at("label"), "Sequencer");
    const json& halves = ui[0].at("items");
    ASSERT_EQ(halves.size(), 2u);
    EXPECT_EQ(halves[0].at("label"), "DSP1");
    EXPECT_EQ(halves[1].at("label"), "DSP2");
    EXPECT_EQ(halves[0].at("type"), "vgroup");
    const json& inner = halves[0].at("items").at(0);
    EXPECT_EQ(inner.at("type"), "tgroup");
    EXPECT_EQ(inner.at("label"), "Parallelizer");
    const json& meter = halves[1].at("items").at(0);
    EXPECT_EQ(meter.at("label"), "Meter");
    ASSERT_EQ(meter.at("items").size(), static_cast<size_t>(kChannels));
    const json& bargraph = meter.at("items").at(0).at("items").at(0);
    EXPECT_EQ(bargraph.at("type"), "vbargraph");
    EXPECT_EQ(bargraph.at("meta"), json::parse(R"([{"unit": "dB"}])"));

    std::vector<std::string> written;
    collectAddresses(ui, written);
    ASSERT_EQ(written.size(), static_cast<size_t>(kChannels + 2));
    EXPECT_EQ(written[0], "/Sequencer/DSP1/Parallelizer/DSP1/gain");
    EXPECT_EQ(written[1], "/Sequencer/DSP1/Parallelizer/DSP2/gain");
    EXPECT_EQ(written[2], std::string("/Sequencer/DSP2/Meter/0/") + kMeterTokens[0]);
    RecordingUI visitor;
    composite->buildUserInterface(&visitor);
    std::vector<std::string> visited;
    for (const RecordedCall& call : visitor.calls) {
        if (!call.address.empty()) {
            visited.push_back(call.address);
        }
    }
    EXPECT_EQ(written, visited);
}

// Read back, the description replays the composite's own visitor calls, with the two gains as
// inputs and the 64 meters as outputs at their nested addresses.
TEST(NestedCompositeJson, ReadBackReplaysTheCompositesDescription) {
    std::unique_ptr<dsp> composite = gainsThenMeter();
    ASSERT_NE(composite, nullptr);
    JSONUIDecoder decoder(describeAsJson(*composite));
    EXPECT_EQ(decoder.fNumIns, kChannels);
    EXPECT_EQ(decoder.fNumOuts, kChannels);
    EXPECT_EQ(visitLines(decoder), visitLines(*composite));
    ASSERT_EQ(decoder.fInputPaths.size(), 2u);
    EXPECT_EQ(decoder.fInputPaths.count("/Sequencer/DSP1/Parallelizer/DSP1/gain"), 1u);
    EXPECT_EQ(decoder.fInputPaths.count("/Sequencer/DSP1/Parallelizer/DSP2/gain"), 1u);
    ASSERT_EQ(decoder.fOutputPaths.size(), static_cast<size_t>(kChannels));
    for (int n = 0; n < kChannels; ++n) {
        const std::string address = "/Sequencer/DSP2/Meter/" + std::to_string(n) + "/" + kMeterTokens[n];
        EXPECT_EQ(decoder.fOutputPaths.count(address), 1u) << address;
    }
}

} // namespace
