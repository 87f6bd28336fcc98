// The facade run again and again as the application runs it, each time on a server restarted at
// another rate and period: the meter reads a tone's level and falls at its rate in every one.
#include "api/DspMorva.h"

#include "JackTestClient.h"
#include "JackTestServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int kChannels = 64;
constexpr float kAmplitude = 0.5f;
constexpr double kFallDbPerSecond = 80.0;

struct ServerCase {
    int rate;
    int period;
};

// One meter reading paired with the tone client's frame count of the cycle that produced it.
struct Reading {
    long frames;
    float level;
};

// The tone client is upstream of the meter, so in every cycle it counts its frames before the meter
// writes its zones. A level that changes while the count stays the same therefore belongs to the
// cycle that count names. A reading is kept once it has held for half a millisecond, so that a zone
// written part way through a long block (the meter writes once per slice) is never taken for the
// block's end.
std::vector<Reading> fallReadings(DspMorva& facade, const JackTestClient& tone, float stopBelowDb,
                                  Clock::duration limit) {
    std::vector<Reading> readings;
    const auto deadline = Clock::now() + limit;
    Reading last{tone.framesSeen(), facade.getParamValue(0)};
    bool pending = false;
    Reading candidate{};
    Clock::time_point seen;
    while (Clock::now() < deadline) {
        const long before = tone.framesSeen();
        const float level = facade.getParamValue(0);
        if (tone.framesSeen() != before) {
            pending = false;
            last = {-1, level};
            continue;
        }
        if (pending && (before != candidate.frames || level != candidate.level)) {
            pending = false;
        } else if (pending && Clock::now() - seen >= 500us) {
            readings.push_back(candidate);
            pending = false;
            if (level < stopBelowDb) {
                break;
            }
        }
        if (!pending && before == last.frames && level != last.level &&
            (readings.empty() || readings.back().frames != before)) {
            candidate = {before, level};
            seen = Clock::now();
            pending = true;
        }
        last = {before, level};
    }
    return readings;
}

// The median of the fall rates between consecutive readings, in dB per second of audio: a cycle
// that the server ran without one of the two clients (an overrun) spoils the one or two steps
// around it, not the figure.
double fallRate(const std::vector<Reading>& readings, int rate) {
    std::vector<double> steps;
    for (std::size_t k = 1; k < readings.size(); ++k) {
        const double frames = static_cast<double>(readings[k].frames - readings[k - 1].frames);
        steps.push_back((readings[k - 1].level - readings[k].level) / frames * rate);
    }
    std::nth_element(steps.begin(), steps.begin() + steps.size() / 2, steps.end());
    return steps[steps.size() / 2];
}

void waitForFrames(const JackTestClient& tone, long frames) {
    const long target = tone.framesSeen() + frames;
    for (int i = 0; i < 1000 && tone.framesSeen() < target; ++i) {
        std::this_thread::sleep_for(5ms);
    }
}

TEST(DspMorvaServerRestarts, EachRunReadsTheTonesLevelAndFallsAtEightyDecibelsASecond) {
    const double toneDb = 20.0 * std::log10(static_cast<double>(kAmplitude));
    for (const ServerCase server :
         {ServerCase{44100, 64}, ServerCase{96000, 4096}, ServerCase{192000, 1024}}) {
        SCOPED_TRACE(std::to_string(server.rate) + " Hz, " + std::to_string(server.period) + " frames");
        PrivateJackServer jackd("domegauge_rates", 2, 2, {.rate = server.rate, .period = server.period});
        ASSERT_TRUE(jackd.ready());
        ScopedDefaultServer use(jackd.name());

        DspMorva facade(false);
        ASSERT_TRUE(facade.start());
        JackTestClient tone(jacktest::uniqueClientName("dg_rates_tone"), 0, 1);
        ASSERT_TRUE(tone.opened());
        tone.playTone(0, kAmplitude);
        ASSERT_TRUE(tone.activate());
        for (int n = 0; n < kChannels; ++n) {
            ASSERT_TRUE(jacktest::connect(tone.outputName(0), "peakwatch:in_" + std::to_string(n)));
        }

        // From the 0 dB a new meter starts at, down onto the tone; then a second of its readings.
        waitForFrames(tone, server.rate / 4);
        std::vector<float> loudest(kChannels, -100.0f);
        const long until = tone.framesSeen() + server.rate;
        while (tone.framesSeen() < until) {
            for (int i = 0; i < kChannels; ++i) {
                loudest[i] = std::max(loudest[i], facade.getParamValue(i));
            }
            std::this_thread::sleep_for(1ms);
        }
        for (int i = 0; i < kChannels; ++i) {
            EXPECT_NEAR(loudest[i], toneDb, 0.05) << facade.getParamAddress(i);
        }

        tone.playTone(0, 0.0f);
        const auto readings = fallReadings(facade, tone, -60.0f, 5s);
        std::vector<Reading> falling;
        std::copy_if(readings.begin(), readings.end(), std::back_inserter(falling),
                     [&](const Reading& r) { return r.level < toneDb - 1.0 && r.level > -60.0f; });
        ASSERT_GE(falling.size(), 3u) << "too few readings of the fall";
        EXPECT_NEAR(fallRate(falling, server.rate), kFallDbPerSecond, 0.01 * kFallDbPerSecond)
            << falling.size() << " readings";
        facade.stop();
    }
}

} // namespace
