#include "processing/mydsp.h"

#include "controls/ZoneAccess.h"
#include "processing/HighestMagnitudes.h"
#include "processing/MeterTokens.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>

namespace {

// 10^(-70/20), the level floor, given by its exact bits so that 20*log10 of it is exactly -70.
constexpr float kLevelFloor = kMeterFloorMagnitude;
static_assert(std::bit_cast<std::uint32_t>(kLevelFloor) == 0x39A5CB5F);

// The channels in the order of their decimal texts compared as strings: 0, 1, 10, 11, ..., 9.
constexpr std::array<int, mydsp::kChannels> describedChannelOrder() {
    std::array<int, mydsp::kChannels> order{};
    for (int n = 0; n < mydsp::kChannels; ++n) {
        order[n] = n;
    }
    auto decimalLess = [](int a, int b) {
        char ta[3] = {char('0' + (a >= 10 ? a / 10 : a)), char(a >= 10 ? '0' + a % 10 : 0), 0};
        char tb[3] = {char('0' + (b >= 10 ? b / 10 : b)), char(b >= 10 ? '0' + b % 10 : 0), 0};
        return std::lexicographical_compare(ta, ta + 2, tb, tb + 2);
    };
    std::sort(order.begin(), order.end(), decimalLess);
    return order;
}

constexpr std::array<int, mydsp::kChannels> kDescribedOrder = describedChannelOrder();

// All entries in ascending byte order of their keys, as the metadata visitor receives them.
constexpr std::pair<const char*, const char*> kMetadata[] = {
    {"author", "The domeGauge64 developers"},
    {"copyright", "Copyright (C) 2026 The domeGauge64 developers"},
    {"filename", "peakwatch"},
    {"levels.lib/author", "The domeGauge64 developers"},
    {"levels.lib/copyright", "Copyright (C) 2026 The domeGauge64 developers"},
    {"levels.lib/license", "MIT"},
    {"levels.lib/name", "domeGauge64 level detection"},
    {"levels.lib/version", "1.0"},
    {"license", "MIT"},
    {"name", "peakwatch"},
    {"units.lib/author", "The domeGauge64 developers"},
    {"units.lib/copyright", "Copyright (C) 2026 The domeGauge64 developers"},
    {"units.lib/license", "MIT"},
    {"units.lib/name", "domeGauge64 decibel conversions"},
    {"units.lib/version", "1.0"},
    {"version", "1.0"},
};

} // namespace

#define MYDSP_PEAK_STATE(N) &mydsp::fPeak##N,
#define MYDSP_METER_ZONE(N) &mydsp::fMeter##N,
const mydsp::PeakState mydsp::kPeakStates[kChannels] = {MYDSP_FOR_EACH_CHANNEL(MYDSP_PEAK_STATE)};
const mydsp::MeterZone mydsp::kMeterZones[kChannels] = {MYDSP_FOR_EACH_CHANNEL(MYDSP_METER_ZONE)};
#undef MYDSP_PEAK_STATE
#undef MYDSP_METER_ZONE

int mydsp::getInputRate(int channel) {
    // Compared unsigned, so negative channels are out of range too.
    return static_cast<unsigned>(channel) <= 63u ? 1 : -1;
}

int mydsp::getOutputRate(int channel) {
    return static_cast<unsigned>(channel) <= 63u ? 1 : -1;
}

void mydsp::classInit(int /*sample_rate*/) {}

void mydsp::init(int sample_rate) {
    classInit(sample_rate);
    instanceInit(sample_rate);
}

void mydsp::instanceInit(int sample_rate) {
    instanceConstants(sample_rate);
    instanceResetUserInterface();
    instanceClear();
}

void mydsp::instanceConstants(int sample_rate) {
    fRate = sample_rate;
    // The clamp keeps the fall finite and positive; the rate itself is kept as given.
    fFallStep = 80.0f / static_cast<float>(std::min(192000, std::max(1, sample_rate)));
    for (int k = 0; k < kMeterSliceFrames; ++k) {
        const float gain = static_cast<float>(std::pow(10.0, -k * static_cast<double>(fFallStep) / 20.0));
        // A zero keeps products out of the subnormal range where they could not win anyway.
        fFallGains[kMeterSliceFrames - 1 - k] =
            kMeterCapMagnitude * gain >= kMeterFloorMagnitude ? gain : 0.0f;
    }
}

void mydsp::instanceClear() {
    for (int n = 0; n < kChannels; ++n) {
        float* peak = peakState(n);
        peak[0] = 0.0f;
        peak[1] = 0.0f;
    }
    fPreciseLevel.fill(0.0);
    for (std::atomic<float>& highest : fHighestMagnitudes) {
        highest.store(0.0f, std::memory_order_relaxed);
    }
}

void mydsp::metadata(Meta* m) {
    for (const auto& [key, value] : kMetadata) {
        m->declare(key, value);
    }
}

void mydsp::buildUserInterface(UI* ui) {
    ui->openHorizontalBox("Meter");
    for (int n : kDescribedOrder) {
        const std::string label = std::to_string(n);
        ui->openVerticalBox(label.c_str());
        ui->declare(meterZone(n), "unit", "dB");
        ui->addVerticalBargraph(kMeterTokens[n], meterZone(n), kFloorDb, kCeilingDb);
        ui->closeBox();
    }
    ui->closeBox();
}

void mydsp::compute(int count, float** inputs, float** outputs) {
    computeFast(count, inputs, outputs, bestMeterPath());
}

// The per-frame recurrence level_i = max(capped_i, level_{i-1} - step) unrolled over a slice of n
// frames: the level at its last frame is the larger of the fall from the level before the slice,
// level - n * step, and the largest capped_i - (n-1-i) * step. The logarithm being monotone, the
// kernel finds the latter as one logarithm of the largest magnitude times its fall factor.
void mydsp::computeFast(int count, float** inputs, float** outputs, MeterPath path) {
    // Audio thread: no allocation, no lock, no system call.
    const MeterSliceKernel slice = meterSliceKernel(path);
    const double fallStep = fFallStep;
    float shown[kChannels];
    float loudest[kChannels] = {}; // no slice yet: nothing to raise
    // Stepping by the slice just computed: a fixed step past the last one overflows near INT_MAX.
    for (int offset = 0, frames = 0; offset < count; offset += frames) {
        frames = std::min(kMeterSliceFrames, count - offset);
        slice(inputs, outputs, offset, frames, fFallGains.data() + kMeterSliceFrames - frames,
              frames * fallStep, fPreciseLevel.data(), shown, loudest);
        publishLevels(shown);
    }
    raiseHighest(loudest);
}

void mydsp::raiseHighest(const float* loudest) {
    // Audio thread: no allocation, no lock, no system call.
    raiseHighestMagnitudes(fHighestMagnitudes.data(), loudest, kChannels);
}

float mydsp::takeHighestDb(int channel) {
    if (static_cast<unsigned>(channel) >= static_cast<unsigned>(kChannels)) {
        return std::numeric_limits<float>::quiet_NaN(); // no such channel, no level
    }
    return takeHighestMagnitudeDb(fHighestMagnitudes[channel]);
}

void mydsp::publishLevels(const float* levels) {
    // Audio thread: no allocation, no lock, no system call.
    // Named one by one, so that each member is stored at a fixed offset.
#define MYDSP_PUBLISH_LEVEL(N)                                                                               \
    fPeak##N[0] = levels[N];                                                                                 \
    fPeak##N[1] = levels[N];                                                                                 \
    storeZone(&fMeter##N, levels[N]);
    MYDSP_FOR_EACH_CHANNEL(MYDSP_PUBLISH_LEVEL)
#undef MYDSP_PUBLISH_LEVEL
}

void mydsp::computeReference(int count, float** inputs, float** outputs) {
    // Audio thread: no allocation, no lock, no system call.
    const float fallStep = fFallStep;
    float loudest[kChannels] = {};
    for (int i = 0; i < count; ++i) {
        for (int n = 0; n < kChannels; ++n) {
            float* peak = peakState(n);
            // Channel n's input is read before its output is written, and its output before
            // channel n+1's input is read: an output buffer may be the next channel's input.
            const float magnitude = std::fabs(inputs[n][i]);
            const float bounded = magnitude > kLevelFloor ? magnitude : kLevelFloor; // NaN gives the floor
            // NaN compares false and drops out; the floor and the cap come once, after the loop.
            loudest[n] = magnitude > loudest[n] ? magnitude : loudest[n];
            const float level = 20.0f * std::log10(bounded);
            const float capped = level < kCeilingDb ? level : kCeilingDb;
            const float fallen = peak[1] - fallStep;
            peak[0] = capped > fallen ? capped : fallen;
            storeZone(meterZone(n), peak[0]);
            outputs[n][i] = 0.0f;
        }
        for (int n = 0; n < kChannels; ++n) {
            float* peak = peakState(n);
            peak[1] = peak[0];
        }
    }
    // The fast path goes on from the levels this loop left.
    for (int n = 0; n < kChannels; ++n) {
        fPreciseLevel[n] = peakState(n)[1];
        loudest[n] = count > 0 ? std::clamp(loudest[n], kLevelFloor, kMeterCapMagnitude) : 0.0f;
    }
    raiseHighest(loudest);
}
