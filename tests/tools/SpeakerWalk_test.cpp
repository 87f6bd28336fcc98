// The walk program against the real meter: a "peakwatch" client running mydsp on the test server.
#include "audio/jackaudio.h"
#include "controls/ZoneAccess.h"
#include "processing/decorator_dsp.h"
#include "processing/mydsp.h"
#include "tools/walk/WalkOrder.h"

#include "ChildProcess.h"
#include "JackTestClient.h"
#include "JackTestServer.h"
#include "TerminalProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int kWaitMs = 20000; // generous: sanitizer builds start slowly

// The meter with a recorder around it. Blocks are computed in chunks of kChunk frames; for each
// chunk it keeps which inputs carried any signal, and for each channel the highest level its
// meter's zone showed after a chunk in which it carried signal (not what is left of a fall).
class RecordingMeter : public decorator_dsp {
public:
    static constexpr int kChunk = 32;
    static constexpr std::size_t kCapacity = 48000 * 30 / kChunk;

    RecordingMeter() : decorator_dsp(new mydsp()), fMasks(kCapacity) {
        for (auto& level : fHighest) {
            level.store(-std::numeric_limits<float>::infinity(), std::memory_order_relaxed);
        }
    }

    using decorator_dsp::compute;
    void compute(int count, float** inputs, float** outputs) override {
        // Audio thread: allocates nothing, locks nothing, makes no system call.
        auto* meter = static_cast<mydsp*>(fWrapped);
        const bool recording = fRecording.load(std::memory_order_relaxed);
        std::array<float*, mydsp::kChannels> in;
        std::array<float*, mydsp::kChannels> out;
        for (int done = 0; done < count; done += kChunk) {
            const int n = std::min(kChunk, count - done);
            std::uint64_t mask = 0;
            for (int c = 0; c < mydsp::kChannels; ++c) {
                in[c] = inputs[c] + done;
                out[c] = outputs[c] + done;
                for (int i = 0; i < n; ++i) {
                    mask |= in[c][i] != 0.0f ? std::uint64_t{1} << c : 0;
                }
            }
            meter->compute(n, in.data(), out.data());
            const std::size_t k = fCount.load(std::memory_order_relaxed);
            if (!recording || k == kCapacity) {
                continue;
            }
            fMasks[k] = mask;
            // Release: the main thread reads the masks up to the count it sees.
            fCount.store(k + 1, std::memory_order_release);
            for (int c = 0; c < mydsp::kChannels; ++c) {
                const float level = loadZone(meter->meterZone(c));
                if ((mask >> c & 1) && level > fHighest[c].load(std::memory_order_relaxed)) {
                    fHighest[c].store(level, std::memory_order_relaxed);
                }
            }
        }
    }

    // Main thread, once per meter: records for the given time, then returns the chunks' masks.
    std::vector<std::uint64_t> record(std::chrono::milliseconds duration) {
        fRecording.store(true, std::memory_order_relaxed);
        std::this_thread::sleep_for(duration);
        fRecording.store(false, std::memory_order_relaxed);
        const std::size_t count = fCount.load(std::memory_order_acquire);
        return {fMasks.begin(), fMasks.begin() + static_cast<std::ptrdiff_t>(count)};
    }

    float highestLevel(int channel) const { return fHighest[channel].load(std::memory_order_relaxed); }

private:
    std::vector<std::uint64_t> fMasks; // written by the audio thread only, below fCount
    std::atomic<std::size_t> fCount{0};
    // Relaxed: each value stands alone; the main thread reads them after recording ends.
    std::atomic<bool> fRecording{false};
    std::array<std::atomic<float>, mydsp::kChannels> fHighest;
};

// One speaker's stretch of the record: the chunks in which it alone carried signal.
struct Stretch {
    int channel;
    std::size_t chunks;
};

// What a record shows. At every moment exactly one speaker carries signal, or two where one hands
// over to the next inside a chunk, or none where the server dropped the walk's cycle. Under load
// (sanitizer builds, a busy machine) the server's xruns also drop or repeat a block here and
// there, which shows as a short stretch out of turn; `stretches` keeps only those of at least
// `shortest` chunks, `strays` counts the chunks of the others.
struct WalkRecord {
    std::vector<Stretch> stretches;
    std::size_t dropped = 0;
    std::size_t strays = 0;
};

testing::AssertionResult readRecord(const std::vector<std::uint64_t>& masks, const std::array<int, 64>& order,
                                    std::size_t shortest, WalkRecord& record) {
    std::array<int, 64> step{};
    for (int i = 0; i < 64; ++i) {
        step[static_cast<std::size_t>(order[static_cast<std::size_t>(i)])] = i;
    }
    std::vector<Stretch> all;
    for (std::size_t k = 0; k < masks.size(); ++k) {
        const int count = std::popcount(masks[k]);
        if (count == 0) {
            ++record.dropped;
            continue;
        }
        if (count == 2) {
            const auto a = static_cast<std::size_t>(std::countr_zero(masks[k]));
            const auto b = static_cast<std::size_t>(63 - std::countl_zero(masks[k]));
            if ((step[a] + 1) % 64 != step[b] && (step[b] + 1) % 64 != step[a]) {
                return testing::AssertionFailure()
                       << "channels " << a << " and " << b << " together in chunk " << k
                       << ", and neither follows the other";
            }
            continue;
        }
        if (count != 1) {
            return testing::AssertionFailure() << count << " inputs carry signal in chunk " << k
                                               << " (mask 0x" << std::hex << masks[k] << ")";
        }
        const int channel = std::countr_zero(masks[k]);
        if (!all.empty() && all.back().channel == channel) {
            ++all.back().chunks;
        } else {
            all.push_back({channel, 1});
        }
    }
    for (const Stretch& s : all) {
        if (s.chunks < shortest) {
            record.strays += s.chunks;
        } else if (!record.stretches.empty() && record.stretches.back().channel == s.channel) {
            record.stretches.back().chunks += s.chunks;
        } else {
            record.stretches.push_back(s);
        }
    }
    return testing::AssertionSuccess();
}

// The stretches around one, "channel x chunks", for failure messages.
std::string describe(const WalkRecord& record, std::size_t around) {
    std::string text = "; stretches from " + std::to_string(around > 4 ? around - 4 : 0) + ":";
    for (std::size_t j = around > 4 ? around - 4 : 0; j < std::min(record.stretches.size(), around + 4);
         ++j) {
        text += " " + std::to_string(record.stretches[j].channel) + "x" +
                std::to_string(record.stretches[j].chunks);
    }
    return text + "; " + std::to_string(record.dropped) + " chunks dropped, " +
           std::to_string(record.strays) + " stray";
}

class SpeakerWalk : public JackTest {
protected:
    void SetUp() override {
        JackTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        observer = std::make_unique<JackTestClient>("dg_walk_observer", 0, 0);
        ASSERT_TRUE(observer->opened());
        meter = std::make_unique<RecordingMeter>();
        driver = std::make_unique<jackaudio>(false);
        ASSERT_TRUE(driver->init("peakwatch", meter.get()));
        ASSERT_TRUE(driver->start());
        started = Clock::now();
    }

    // A new meter reads 0 dB and takes 0.875 s to fall to its floor: until then a quiet burst
    // would not show.
    void waitForSettledMeters() { std::this_thread::sleep_until(started + 1s); }

    void TearDown() override {
        if (driver) {
            driver->stop();
        }
    }

    std::unique_ptr<ChildProcess> launch(const std::vector<std::string>& arguments) {
        std::vector<std::string> argv = {DOMEGAUGE_WALK};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        auto walk = std::make_unique<ChildProcess>(argv);
        EXPECT_TRUE(walk->started());
        return walk;
    }

    std::vector<std::string> peersOf(const std::string& port) {
        return jacktest::connectionsOf(observer->handle(), port);
    }

    std::unique_ptr<JackTestClient> observer;
    std::unique_ptr<RecordingMeter> meter;
    std::unique_ptr<jackaudio> driver; // after the meter: closed before the meter goes
    Clock::time_point started;
};

struct WalkCase {
    const char* name;
    std::vector<std::string> arguments;
    WalkOrder order;
    float levelDb;
};

void PrintTo(const WalkCase& c, std::ostream* os) {
    *os << c.name;
}

constexpr double kBurstSeconds = 0.05;

const WalkCase kWalks[] = {
    {"channel order at the default level", {"--burst", "0.05"}, WalkOrder::channel, -12.0f},
    {"ring order at -30 dB",
     {"--burst", "0.05", "--order", "ring", "--level", "-30"},
     WalkOrder::ring,
     -30.0f},
};

class SpeakerWalkOrder : public SpeakerWalk, public testing::WithParamInterface<WalkCase> {};

TEST_P(SpeakerWalkOrder, OneSpeakerAtATimeInOrderEachForABurstAtTheLevel) {
    const WalkCase& c = GetParam();
    auto walk = launch(c.arguments);
    ASSERT_TRUE(walk->waitForOutput("connected domewalk", kWaitMs)) << walk->output() << walk->errors();
    waitForSettledMeters();
    // Over one round, so that every speaker has one whole burst in the record even when the
    // server drops some of the walk's cycles.
    const auto masks = meter->record(std::chrono::milliseconds(static_cast<int>(85 * kBurstSeconds * 1000)));

    const auto order = walkOrder(c.order);
    const std::size_t burstChunks =
        static_cast<std::size_t>(kBurstSeconds * driver->getSampleRate()) / RecordingMeter::kChunk;
    WalkRecord record;
    ASSERT_TRUE(readRecord(masks, order, burstChunks / 2, record)) << walk->output();
    EXPECT_LE(record.dropped + record.strays, masks.size() / 5) << "too many of the walk's cycles were lost";
    const std::vector<Stretch>& runs = record.stretches;
    ASSERT_GE(runs.size(), 65u);
    const auto first = std::find(order.begin(), order.end(), runs[0].channel) - order.begin();
    std::array<bool, 64> whole{};
    std::vector<std::size_t> lengths;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        ASSERT_EQ(runs[i].channel, order[(first + i) % 64]) << "step " << i << describe(record, i);
        if (i > 0 && i + 1 < runs.size()) {
            lengths.push_back(runs[i].chunks);
            whole[static_cast<std::size_t>(runs[i].channel)] = true;
        }
    }
    // The typical length: a block lost to an xrun shortens a burst now and then. A handover
    // chunk belongs to neither speaker.
    std::nth_element(lengths.begin(), lengths.begin() + lengths.size() / 2, lengths.end());
    EXPECT_NEAR(static_cast<double>(lengths[lengths.size() / 2]), static_cast<double>(burstChunks), 1.0);
    for (int channel = 0; channel < 64; ++channel) {
        ASSERT_TRUE(whole[static_cast<std::size_t>(channel)]) << "no whole burst of channel " << channel;
        EXPECT_NEAR(meter->highestLevel(channel), c.levelDb, 1.0)
            << "channel " << channel << ", meter at " << meter->getSampleRate() << " Hz";
    }
}

INSTANTIATE_TEST_SUITE_P(Table, SpeakerWalkOrder, testing::ValuesIn(kWalks));

TEST_F(SpeakerWalk, OneChannelPlaysSteadilyAndAloneAtTheLevel) {
    auto walk = launch({"--channel", "37", "--level", "-6", "--burst", "0.05"});
    ASSERT_TRUE(walk->waitForOutput("connected domewalk", kWaitMs)) << walk->output() << walk->errors();
    waitForSettledMeters();
    const auto masks = meter->record(500ms);
    ASSERT_GT(masks.size(), 500u);
    std::size_t dropped = 0;
    for (std::size_t k = 0; k < masks.size(); ++k) {
        if (masks[k] == 0) {
            ++dropped; // an xrun, see runsOf
        } else {
            ASSERT_EQ(masks[k], std::uint64_t{1} << 37) << "chunk " << k;
        }
    }
    EXPECT_LE(dropped, masks.size() / 5);
    EXPECT_NEAR(meter->highestLevel(37), -6.0f, 1.0f);
}

TEST_F(SpeakerWalk, ConnectsEveryOutputToTheMetersInputOfTheSameNumberAndSaysSo) {
    auto walk = launch({});
    ASSERT_TRUE(walk->waitForOutput("\n", kWaitMs));
    ASSERT_TRUE(walk->waitForOutput("connected domewalk", kWaitMs)) << walk->output() << walk->errors();
    EXPECT_EQ(walk->output(), "playing pink noise at -12.0 dBFS, 0.5 s per speaker, in channel order\n"
                              "connected domewalk:out_0..out_63 to peakwatch:in_0..in_63\n");
    for (int i = 0; i < 64; ++i) {
        EXPECT_EQ(peersOf("domewalk:out_" + std::to_string(i)),
                  std::vector<std::string>{"peakwatch:in_" + std::to_string(i)});
    }
}

TEST_F(SpeakerWalk, NoConnectLeavesEveryOutputUnconnected) {
    auto walk = launch({"--no-connect"});
    ASSERT_TRUE(walk->waitForOutput("not connected (--no-connect)\n", kWaitMs))
        << walk->output() << walk->errors();
    std::this_thread::sleep_for(300ms);
    for (int i = 0; i < 64; ++i) {
        EXPECT_TRUE(peersOf("domewalk:out_" + std::to_string(i)).empty()) << i;
        EXPECT_TRUE(peersOf("peakwatch:in_" + std::to_string(i)).empty()) << i;
    }
}

TEST_F(SpeakerWalk, TargetThatAppearsLateAndHasFewerInputsGetsWhatItHas) {
    auto walk = launch({"--target", "dg_late", "--burst", "0.05"});
    ASSERT_TRUE(walk->waitForOutput("playing", kWaitMs)) << walk->errors();
    std::this_thread::sleep_for(500ms);
    JackTestClient late("dg_late", 8, 0);
    ASSERT_TRUE(late.opened());
    std::this_thread::sleep_for(300ms); // its ports are there, but it is not active yet
    ASSERT_TRUE(late.activate());
    ASSERT_TRUE(walk->waitForOutput("connected domewalk", kWaitMs)) << walk->output() << walk->errors();
    EXPECT_NE(walk->output().find("connected domewalk:out_0..out_7 to dg_late:in_0..in_7 "
                                  "(out_8..out_63 not connected)\n"),
              std::string::npos)
        << walk->output();
    for (int i = 0; i < 64; ++i) {
        const auto peers = peersOf("domewalk:out_" + std::to_string(i));
        if (i < 8) {
            EXPECT_EQ(peers, std::vector<std::string>{late.inputName(i)});
        } else {
            EXPECT_TRUE(peers.empty()) << i;
        }
        EXPECT_TRUE(peersOf("peakwatch:in_" + std::to_string(i)).empty()) << i;
    }
}

// The line-check use: a name of its own, the server named by option only, and out_N into the N-th
// matching input port in the server's order, as into a dome's own playback ports.
TEST_F(SpeakerWalk, PortsPatternConnectsOutputsToTheMatchingInputsInOrder) {
    JackTestClient sink("dg_sink", 4, 0);
    ASSERT_TRUE(sink.activate());
    const std::string server = std::getenv("JACK_DEFAULT_SERVER");
    std::vector<std::string> argv = {DOMEGAUGE_WALK, "--name",  "dg_check",          "--server",
                                     server,         "--ports", "^dg_sink:in_(1|3)$"};
    ChildProcess walk(argv, "", {"JACK_DEFAULT_SERVER=domegauge_absent_" + std::to_string(getpid())});
    // The line after the connections: the outputs that found no port.
    ASSERT_TRUE(walk.waitForOutput("found no port", kWaitMs)) << walk.output() << walk.errors();
    EXPECT_NE(walk.output().find("connected dg_check:out_0..out_1 to dg_sink:in_1..dg_sink:in_3, the 2 input "
                                 "ports matching '^dg_sink:in_(1|3)$'\n"),
              std::string::npos)
        << walk.output();
    EXPECT_NE(walk.output().find("62 outputs found no port matching '^dg_sink:in_(1|3)$': out_2..out_63\n"),
              std::string::npos)
        << walk.output();
    EXPECT_EQ(peersOf("dg_check:out_0"), std::vector<std::string>{"dg_sink:in_1"});
    EXPECT_EQ(peersOf("dg_check:out_1"), std::vector<std::string>{"dg_sink:in_3"});
    for (int i = 2; i < 64; ++i) {
        EXPECT_TRUE(peersOf("dg_check:out_" + std::to_string(i)).empty()) << i;
    }
    EXPECT_TRUE(peersOf("peakwatch:in_0").empty());
}

// The check of a dome and its meter at once: every output into the meter, and the first ones
// into the dome's few playback ports as well.
TEST_F(SpeakerWalk, PortsAndTargetTogetherSendEachOutputToBoth) {
    JackTestClient dome("dg_dome", 4, 0);
    ASSERT_TRUE(dome.activate());
    auto walk = launch({"--ports", "^dg_dome:in_", "--target", "peakwatch"});
    ASSERT_TRUE(walk->waitForOutput("found no port", kWaitMs)) << walk->output() << walk->errors();
    EXPECT_EQ(walk->output(), "playing pink noise at -12.0 dBFS, 0.5 s per speaker, in channel order\n"
                              "connected domewalk:out_0..out_63 to peakwatch:in_0..in_63\n"
                              "connected domewalk:out_0..out_3 to dg_dome:in_0..dg_dome:in_3, the 4 input "
                              "ports matching '^dg_dome:in_'\n"
                              "60 outputs found no port matching '^dg_dome:in_': out_4..out_63\n");
    for (int i = 0; i < 64; ++i) {
        std::vector<std::string> expected = {"peakwatch:in_" + std::to_string(i)};
        if (i < 4) {
            expected.insert(expected.begin(), dome.inputName(i));
        }
        auto peers = peersOf("domewalk:out_" + std::to_string(i));
        std::sort(peers.begin(), peers.end());
        EXPECT_EQ(peers, expected) << i;
    }
}

// The automatic walk over a layout file's real speakers in its rings, each change said with the
// file's number for it.
TEST_F(SpeakerWalk, VerboseRingWalkOfALayoutSaysEachSpeakerByItsNumberAndPlaysOnlyThose) {
    auto walk =
        launch({"--layout", LAYOUTS_DIR "/dome21.json", "--order", "ring", "--verbose", "--burst", "0.05"});
    ASSERT_TRUE(walk->waitForOutput("connected domewalk", kWaitMs)) << walk->output() << walk->errors();
    waitForSettledMeters();
    const auto masks = meter->record(1500ms);
    std::string round;
    for (int label : {15, 14, 13, 12, 11, 10, 9, 1, 8, 7, 6, 5, 4, 3, 2, 16, 21, 20, 19, 18, 17, 15}) {
        round += "now: speaker " + std::to_string(label) + " (out_" + std::to_string(label - 1) + ")\n";
    }
    EXPECT_NE(walk->output().find(round), std::string::npos) << walk->output();
    std::uint64_t played = 0;
    for (const std::uint64_t mask : masks) {
        played |= mask;
    }
    EXPECT_EQ(played, (std::uint64_t{1} << 21) - 1) << std::hex << played;
    for (int output = 0; output < 21; ++output) {
        EXPECT_NEAR(meter->highestLevel(output), -12.0f, 1.0f) << "out_" << output;
    }
}

struct StepKeysCase {
    std::string keys; // typed at once
    int output;       // the one output left playing
    const char* line; // the last line they print
};

struct SteppedWalk {
    const char* name;
    std::vector<std::string> arguments;
    float levelDb;
    std::vector<StepKeysCase> steps; // typed in turn, in one walk
};

void PrintTo(const SteppedWalk& c, std::ostream* os) {
    *os << c.name;
}

const SteppedWalk kSteppedWalks[] = {
    {"the built-in dome",
     // A short burst: the steady noise is that burst looped, and each step records more than one.
     {"--step", "--burst", "0.1"},
     -12.0f,
     {
         {"", 0, "now: speaker 0 (out_0)"},
         {"\r", 1, "now: speaker 1 (out_1)"},
         {" ", 2, "now: speaker 2 (out_2)"},
         {"\x7f", 1, "now: speaker 1 (out_1)"},
         {"\x7f\x7f", 63, "now: speaker 63 (out_63)"},
         {"\r", 0, "now: speaker 0 (out_0)"},
         {"12\r", 12, "now: speaker 12 (out_12)"},
         {"4\x7f"
          "7\r",
          7, "now: speaker 7 (out_7)"},
         {"99\r", 7, "no speaker 99; still speaker 7"},
     }},
    {"a layout file in ring order, by its numbers",
     {"--step", "--burst", "0.1", "--layout", LAYOUTS_DIR "/dome21.json", "--order", "ring", "--level",
      "-30"},
     -30.0f,
     {
         {"", 14, "now: speaker 15 (out_14)"},
         {"\r", 13, "now: speaker 14 (out_13)"},
         {"5\r", 4, "now: speaker 5 (out_4)"},
         {"\x7f", 5, "now: speaker 6 (out_5)"},
         {std::string(11, '\x7f'), 16, "now: speaker 17 (out_16)"},
         {"22\r", 16, "no speaker 22; still speaker 17"},
     }},
};

class SpeakerWalkStepped : public SpeakerWalk, public testing::WithParamInterface<SteppedWalk> {};

TEST_P(SpeakerWalkStepped, KeysAtTheConsoleLeaveTheSpeakerTheyNamePlayingAloneUntilQ) {
    const SteppedWalk& c = GetParam();
    std::vector<std::string> argv = {DOMEGAUGE_WALK};
    argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
    TerminalProcess walk(argv);
    ASSERT_TRUE(walk.started());
    ASSERT_TRUE(walk.waitForOutput("connected domewalk", kWaitMs)) << walk.output();
    waitForSettledMeters();
    std::size_t recorded = meter->record(0ms).size();
    for (const StepKeysCase& step : c.steps) {
        SCOPED_TRACE(std::string("after typing '") + step.keys + "'");
        const std::size_t from = step.keys.empty() ? 0 : walk.output().size();
        ASSERT_TRUE(walk.type(step.keys));
        ASSERT_TRUE(walk.waitForOutput(std::string(step.line) + "\r\n", kWaitMs, from))
            << walk.output().substr(from);
        // The walk holds the new speaker from its next cycle on; a walk that a busy machine keeps
        // from running for a while leaves the server playing its last buffer again meanwhile.
        const std::uint64_t expected = std::uint64_t{1} << step.output;
        std::vector<std::uint64_t> masks;
        std::size_t first = 0;
        for (const auto deadline = Clock::now() + std::chrono::milliseconds(kWaitMs);;) {
            masks = meter->record(100ms);
            first = static_cast<std::size_t>(
                std::find(masks.begin() + static_cast<std::ptrdiff_t>(recorded), masks.end(), expected) -
                masks.begin());
            if (first < masks.size()) {
                break;
            }
            ASSERT_LT(Clock::now(), deadline) << "out_" << step.output << " never plays";
        }
        masks = meter->record(300ms);
        std::size_t playing = 0;
        for (std::size_t k = first; k < masks.size(); ++k) {
            if (masks[k] != 0) { // 0: a cycle the server dropped
                ++playing;
                ASSERT_EQ(masks[k], expected) << "chunk " << k << std::hex << " " << masks[k];
            }
        }
        EXPECT_GE(playing, (masks.size() - first) * 4 / 5);
        recorded = masks.size();
    }
    ASSERT_TRUE(walk.type("q"));
    const auto status = walk.waitForExit(kWaitMs);
    ASSERT_TRUE(status.has_value()) << walk.output();
    EXPECT_EQ(*status, 0) << walk.output();
    EXPECT_TRUE(jacktest::ports(observer->handle(), "^domewalk:").empty());
    for (const StepKeysCase& step : c.steps) {
        EXPECT_NEAR(meter->highestLevel(step.output), c.levelDb, 1.0f) << "out_" << step.output;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, SpeakerWalkStepped, testing::ValuesIn(kSteppedWalks));

struct StopCase {
    const char* name;
    int signal;
    bool whileConnecting; // the target never comes, so the walk is still retrying
};

void PrintTo(const StopCase& c, std::ostream* os) {
    *os << c.name;
}

class SpeakerWalkStop : public SpeakerWalk, public testing::WithParamInterface<StopCase> {};

TEST_P(SpeakerWalkStop, SignalEndsItWithStatusZeroAndItsClientLeavesTheServer) {
    const StopCase& c = GetParam();
    auto walk = launch(c.whileConnecting ? std::vector<std::string>{"--target", "dg_absent"}
                                         : std::vector<std::string>{});
    if (c.whileConnecting) {
        ASSERT_TRUE(walk->waitForOutput("playing", kWaitMs)) << walk->errors();
        std::this_thread::sleep_for(200ms);
    } else {
        ASSERT_TRUE(walk->waitForOutput("connected domewalk", kWaitMs)) << walk->errors();
    }
    ASSERT_FALSE(jacktest::ports(observer->handle(), "^domewalk:").empty());
    const auto sent = Clock::now();
    walk->signal(c.signal);
    const auto status = walk->waitForExit(kWaitMs);
    ASSERT_TRUE(status.has_value()) << "killed by the signal, or still running";
    EXPECT_EQ(*status, 0) << walk->errors();
    // Well inside the 5 s the walk would go on trying to connect.
    EXPECT_LT(Clock::now() - sent, 2s);
    EXPECT_TRUE(jacktest::ports(observer->handle(), "^domewalk:").empty());
    EXPECT_TRUE(peersOf("peakwatch:in_0").empty());
    EXPECT_EQ(walk->errors().find("domeGauge64-walk:"), std::string::npos) << walk->errors();
}

INSTANTIATE_TEST_SUITE_P(Table, SpeakerWalkStop,
                         testing::Values(StopCase{"SIGINT while playing", SIGINT, false},
                                         StopCase{"SIGTERM while playing", SIGTERM, false},
                                         StopCase{"SIGINT while still connecting", SIGINT, true}));

} // namespace
