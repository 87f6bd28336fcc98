// Cost of reading a JSON description back into a decoder, against a general JSON parser building
// its document from the same text: the level meter's description and one of about 1 MB.
#include "processing/mydsp.h"
#include "json/JSONUI.h"
#include "json/JSONUIDecoder.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <string>

namespace {

// Both texts of a processor in one, as the proxy processor writes them.
std::string levelMeterText() {
    mydsp meter;
    JSONUI writer(meter.getNumInputs(), meter.getNumOutputs());
    meter.metadata(&writer);
    meter.buildUserInterface(&writer);
    return writer.JSON(false);
}

// Groups of every control kind, with metadata, until the text passes 1 MB.
std::string manyControlsText() {
    constexpr std::size_t kSize = 1 << 20;
    float zone = 0.0f;
    JSONUI writer(2, 2);
    writer.declare("name", "many");
    writer.openVerticalBox("many");
    for (int g = 0; g < 850; ++g) {
        const std::string group = "group " + std::to_string(g);
        writer.declare(nullptr, "tooltip", "one group of controls");
        writer.openHorizontalBox(group.c_str());
        writer.declare(&zone, "unit", "Hz");
        writer.declare(&zone, "scale", "log");
        writer.addHorizontalSlider("frequency", &zone, 440, 20, 20000, 0.5f);
        writer.addVerticalSlider("gain", &zone, -6, -70, 10, 0.08f);
        writer.addNumEntry("steps", &zone, 3, 1, 16, 1);
        writer.declare(&zone, "midi", "ctrl 7");
        writer.addButton("gate", &zone);
        writer.addCheckButton("mute", &zone);
        writer.declare(&zone, "unit", "dB");
        writer.addVerticalBargraph("level", &zone, -70, 10);
        writer.closeBox();
    }
    writer.closeBox();
    std::string text = writer.JSON(false);
    if (text.size() < kSize) {
        std::abort();
    }
    return text;
}

const std::string& text(bool many) {
    static const std::string meter = levelMeterText();
    static const std::string large = manyControlsText();
    return many ? large : meter;
}

void decoder(benchmark::State& state, bool many) {
    const std::string& description = text(many);
    for (auto _ : state) {
        JSONUIDecoder decoded(description);
        benchmark::DoNotOptimize(decoded.fItems.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * description.size()));
}

void nlohmannParse(benchmark::State& state, bool many) {
    const std::string& description = text(many);
    for (auto _ : state) {
        nlohmann::json document = nlohmann::json::parse(description);
        benchmark::DoNotOptimize(document);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * description.size()));
}

BENCHMARK_CAPTURE(decoder, level_meter, false);
BENCHMARK_CAPTURE(nlohmannParse, level_meter, false);
BENCHMARK_CAPTURE(decoder, many_controls, true);
BENCHMARK_CAPTURE(nlohmannParse, many_controls, true);

} // namespace

BENCHMARK_MAIN();
