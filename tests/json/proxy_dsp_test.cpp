/*
 * Builds proxies from a live processor or from JSON text and checks that they present the
 * described controls on their own zones. The fixture records the meter's interface calls and makes
 * a proxy from the meter; tests then record the proxy's calls and compare the two as text, with
 * zones checked separately as addresses. Other tests cover metadata, cloning, audio buffers,
 * missing counts and the reset done by init.
 */
#include "json/proxy_dsp.h"

#include "RichProcessor.h"
#include "processing/mydsp.h"

#include "support/RecordingMeta.h"
#include "support/RecordingUI.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// A recorded call without its zone, so that two descriptions can be compared.
std::vector<std::string> callLines(const RecordingUI& ui) {
    std::vector<std::string> lines;
    for (const RecordedCall& c : ui.calls) {
        // std::to_string writes six decimals, so numbers that differ by less than about a
        // millionth can compare as equal.
        lines.push_back(c.op + "|" + c.label + "|" + c.value + "|" + c.address + "|" +
                        std::to_string(c.init) + "|" + std::to_string(c.min) + "|" + std::to_string(c.max) +
                        "|" + std::to_string(c.step));
    }
    return lines;
}

// A set counts a zone once even if several calls name it, so its size is the number of distinct
// zones. Calls without a zone are left out.
std::set<float*> zonesOf(const RecordingUI& ui) {
    std::set<float*> zones;
    for (const RecordedCall& c : ui.calls) {
        if (c.zone != nullptr) {
            zones.insert(c.zone);
        }
    }
    return zones;
}

class ProxyOfLevelMeter : public testing::Test {
protected:
    void SetUp() override {
        // Comes before the proxy is built, because the proxy is expected to report this rate
        // without an init of its own.
        fMeter->init(48000);
        // Gives the meter's zones a nonzero value, so a proxy that copied or shared live readings
        // would fail the later check for zeros.
        for (int n = 0; n < mydsp::kChannels; ++n) {
            *fMeter->meterZone(n) = -3.0f;
        }
        // Recorded now because a test may destroy the meter before comparing.
        fMeter->buildUserInterface(&fMeterCalls);
        fProxy = std::make_unique<proxy_dsp>(fMeter.get());
    }

    std::unique_ptr<mydsp> fMeter = std::make_unique<mydsp>();
    RecordingUI fMeterCalls;
    std::unique_ptr<proxy_dsp> fProxy;
};

TEST_F(ProxyOfLevelMeter, HasTheMetersControlsOnZonesOfItsOwn) {
    EXPECT_EQ(fProxy->getNumInputs(), 64);
    EXPECT_EQ(fProxy->getNumOutputs(), 64);
    EXPECT_EQ(fProxy->getSampleRate(), 48000);

    // The proxy owns everything it needs: the meter may go first.
    fMeter.reset();
    RecordingUI proxyCalls;
    fProxy->buildUserInterface(&proxyCalls);
    EXPECT_EQ(callLines(proxyCalls), callLines(fMeterCalls));
    const std::set<float*> zones = zonesOf(proxyCalls);
    EXPECT_EQ(zones.size(), 64u);
    for (float* zone : zones) {
        EXPECT_EQ(*zone, 0.0f);
    }
    // These addresses belonged to the destroyed meter. They are only compared, never dereferenced.
    std::set<float*> meterZones = zonesOf(fMeterCalls);
    EXPECT_TRUE(std::none_of(zones.begin(), zones.end(), [&](float* z) { return meterZones.count(z) != 0; }));
}

TEST_F(ProxyOfLevelMeter, MetadataLeavesTheHeaderKeysOut) {
    RecordingMeta meterEntries;
    fMeter->metadata(&meterEntries);
    std::vector<std::pair<std::string, std::string>> expected;
    for (const auto& entry : meterEntries.entries) {
        if (entry.first != "name" && entry.first != "filename" && entry.first != "version") {
            expected.push_back(entry);
        }
    }
    // The proxy is expected to list its entries in key order, whatever order the meter declares
    // them in.
    std::sort(expected.begin(), expected.end());

    RecordingMeta proxyEntries;
    fProxy->metadata(&proxyEntries);
    EXPECT_EQ(proxyEntries.entries, expected);
    // Shows that the meter really declares three header entries; without them the filter above
    // would prove nothing.
    EXPECT_EQ(proxyEntries.entries.size(), meterEntries.entries.size() - 3);
}

TEST_F(ProxyOfLevelMeter, CloneHasNoRateUntilInitAndZonesOfItsOwn) {
    // clone() returns a raw pointer that the caller must delete, hence the immediate unique_ptr.
    const std::unique_ptr<dsp> clone(fProxy->clone());
    EXPECT_EQ(clone->getSampleRate(), -1);
    EXPECT_EQ(clone->getNumInputs(), 64);
    RecordingUI proxyCalls;
    RecordingUI cloneCalls;
    fProxy->buildUserInterface(&proxyCalls);
    clone->buildUserInterface(&cloneCalls);
    EXPECT_EQ(callLines(cloneCalls), callLines(proxyCalls));
    std::set<float*> both = zonesOf(proxyCalls);
    const std::set<float*> cloneZones = zonesOf(cloneCalls);
    both.insert(cloneZones.begin(), cloneZones.end());
    // 64 zones each with no overlap; a single shared zone would make the total smaller.
    EXPECT_EQ(both.size(), 128u);

    clone->init(44100);
    EXPECT_EQ(clone->getSampleRate(), 44100);
    EXPECT_EQ(fProxy->getSampleRate(), 48000);
}

TEST_F(ProxyOfLevelMeter, ComputeLeavesEveryBufferAsItWas) {
    constexpr int kFrames = 32;
    std::vector<std::vector<float>> buffers(2 * mydsp::kChannels, std::vector<float>(kFrames));
    std::vector<float*> pointers;
    for (std::size_t b = 0; b < buffers.size(); ++b) {
        for (int i = 0; i < kFrames; ++i) {
            // At any given frame no two buffers hold the same value, so copying inputs to outputs
            // would show, as would clearing them.
            buffers[b][i] = static_cast<float>(b) + 0.25f * static_cast<float>(i);
        }
        pointers.push_back(buffers[b].data());
    }
    const auto before = buffers;
    fProxy->compute(kFrames, pointers.data(), pointers.data() + mydsp::kChannels);
    fProxy->compute(1000.0, kFrames, pointers.data(), pointers.data() + mydsp::kChannels);
    EXPECT_EQ(buffers, before);
}

// "inputs" is absent and gives -1, while "outputs" is read as 2 even though it is a quoted string.
TEST(ProxyOfText, CountsAreMinusOneWhenTheTextDoesNotSay) {
    proxy_dsp proxy(R"({"name": "x", "outputs": "2", "ui": []})");
    EXPECT_EQ(proxy.getNumInputs(), -1);
    EXPECT_EQ(proxy.getNumOutputs(), 2);
    EXPECT_EQ(proxy.getSampleRate(), -1);
}

TEST(ProxyOfRichProcessor, InitRecordsTheRateAndResetsOnlyTheInputs) {
    RichProcessor rich;
    proxy_dsp proxy(&rich);
    EXPECT_EQ(proxy.getSampleRate(), 44100);
    RecordingUI calls;
    proxy.buildUserInterface(&calls);
    float* slider = nullptr;
    float* bargraph = nullptr;
    // The recorded calls are how the test gets at the proxy's zones. Each pointer keeps the last
    // match, or null if there is none, which the assertions below catch before the writes.
    for (const RecordedCall& c : calls.calls) {
        slider = c.op == "addHorizontalSlider" ? c.zone : slider;
        bargraph = c.op == "addHorizontalBargraph" ? c.zone : bargraph;
    }
    ASSERT_NE(slider, nullptr);
    ASSERT_NE(bargraph, nullptr);
    *slider = 1000;
    *bargraph = -12;
    // Init puts the slider back to its described start of 440 but leaves the bargraph, an output,
    // at -12.
    proxy.init(96000);
    EXPECT_EQ(proxy.getSampleRate(), 96000);
    EXPECT_EQ(*slider, 440.0f);
    EXPECT_EQ(*bargraph, -12.0f);
    *slider = 1000;
    proxy.instanceResetUserInterface();
    EXPECT_EQ(*slider, 440.0f);
}

} // namespace
