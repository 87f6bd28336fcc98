/*
 * Checks what can be learned about a processor from its metadata and its control descriptions: how
 * many voices it asks for, whether it wants MIDI sync, and whether its controls make it playable
 * as a polyphonic instrument. Each question has a table of named cases, and each case builds a
 * fresh BindingsDsp, so nothing is shared between them. The two results of MidiMeta::analyse come
 * back through reference arguments, which the tests preset to wrong values. A last test uses
 * MidiMeta directly as a key and value store.
 */
#include "midi/MidiMeta.h"

#include "BindingsDsp.h"

#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <string>
#include <vector>

namespace {

using K = ControlKind;

struct VoicesCase {
    const char* name;
    MetaList global;
    int nvoices;
};

// GoogleTest finds this overload through the argument's namespace and uses it in failure messages,
// which then show the case name instead of raw bytes. It must stay in the same namespace as the
// type.
void PrintTo(const VoicesCase& c, std::ostream* os) {
    *os << c.name;
}

class VoiceCount : public testing::TestWithParam<VoicesCase> {};

TEST_P(VoiceCount, IsTheLeadingIntegerOfNvoicesAndNeverNegative) {
    BindingsDsp processor({{K::Button, "gate"}}, GetParam().global);
    bool sync = true;
    // No case expects -1, so a run that leaves the count untouched fails, even where the answer is
    // 0.
    int nvoices = -1;
    MidiMeta::analyse(&processor, sync, nvoices);
    EXPECT_EQ(nvoices, GetParam().nvoices);
}

// The lambda turns case names into test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Metadata, VoiceCount,
    testing::Values(VoicesCase{"eight", {{"nvoices", "8"}}, 8},
                    VoicesCase{"negative", {{"nvoices", "-3"}}, 0},
                    VoicesCase{"no_digits", {{"nvoices", "abc"}}, 0},
                    VoicesCase{"blank_then_digits_then_text", {{"nvoices", " 12x"}}, 12},
                    VoicesCase{"tab_and_plus_sign", {{"nvoices", "\t+5"}}, 5},
                    VoicesCase{"sign_without_digits", {{"nvoices", "-"}}, 0},
                    // Too long for an int: held at the largest one instead of overflowing.
                    VoicesCase{"too_long", {{"nvoices", "123456789012345678901234"}}, INT_MAX},
                    VoicesCase{"absent", {{"name", "synth"}}, 0},
                    VoicesCase{"declared_twice_keeps_the_second", {{"nvoices", "2"}, {"nvoices", "6"}}, 6}),
    [](const testing::TestParamInfo<VoicesCase>& c) { return std::string(c.param.name); });

struct SyncCase {
    const char* name;
    std::vector<TestControl> controls;
    bool sync;
};

void PrintTo(const SyncCase& c, std::ostream* os) {
    *os << c.name;
}

class SyncFlag : public testing::TestWithParam<SyncCase> {};

TEST_P(SyncFlag, NeedsMidiAndATransportWordAnywhereInTheControls) {
    // The processor-wide metadata is not searched: it holds every word.
    BindingsDsp processor(GetParam().controls, {{"midi", "start stop clock timestamp"}});
    // Starts as the opposite of the expected answer, so analyse has to write the flag in both
    // directions to pass.
    bool sync = !GetParam().sync;
    int nvoices = 0;
    MidiMeta::analyse(&processor, sync, nvoices);
    EXPECT_EQ(sync, GetParam().sync);
}

// Supplies the word "midi" without any transport word, so alone it must leave sync off.
const TestControl kController{K::VSlider, "volume", 0, 1, {{"midi", "ctrl 7"}}};

// The search is for plain substrings: "stopwatch" counts as "stop" once another control supplies
// "midi", and "midiclock" supplies both words at once. Keys do not matter either, as the tooltip
// case shows.
INSTANTIATE_TEST_SUITE_P(
    Descriptions, SyncFlag,
    testing::Values(
        SyncCase{"controller_binding_alone", {kController}, false},
        SyncCase{"label_holding_stop", {kController, {K::Button, "stopwatch"}}, true},
        SyncCase{"start_binding", {{K::Button, "go", 0, 1, {{"midi", "start"}}}}, true},
        SyncCase{"timestamp_value", {{K::Button, "go", 0, 1, {{"midi", "timestamp"}}}}, true},
        SyncCase{"clock_without_midi", {{K::Button, "clock"}}, false},
        SyncCase{"both_words_inside_one_label", {{K::Button, "midiclock"}}, true},
        SyncCase{"words_in_another_key", {{K::Button, "go", 0, 1, {{"tooltip", "midi clock"}}}}, true}),
    [](const testing::TestParamInfo<SyncCase>& c) { return std::string(c.param.name); });

struct PolyCase {
    const char* name;
    std::vector<TestControl> controls;
    bool poly;
};

void PrintTo(const PolyCase& c, std::ostream* os) {
    *os << c.name;
}

class Polyphony : public testing::TestWithParam<PolyCase> {};

TEST_P(Polyphony, NeedsAddressesEndingInFreqGateAndGain) {
    BindingsDsp processor(GetParam().controls);
    EXPECT_EQ(MidiMeta::checkPolyphony(&processor), GetParam().poly);
}

// An empty group puts the control at top level. The default range and empty metadata are
// irrelevant here, because only addresses are compared.
TestControl at(const char* group, const char* label, ControlKind kind = K::HSlider) {
    return {kind, label, 0, 1, {}, group};
}

// The three controls need not share a group, and their kind does not matter: a bargraph called
// "gain" counts. "frequency" fails because the address must end in "freq", not merely contain it.
INSTANTIATE_TEST_SUITE_P(
    Addresses, Polyphony,
    testing::Values(
        PolyCase{
            "one_group", {at("synth", "freq"), at("synth", "gate", K::Button), at("synth", "gain")}, true},
        PolyCase{"frequency_is_not_freq",
                 {at("synth", "frequency"), at("synth", "gate", K::Button), at("synth", "gain")},
                 false},
        PolyCase{
            "different_groups", {at("osc", "freq"), at("env", "gate", K::Button), at("amp", "gain")}, true},
        PolyCase{
            "top_level_and_a_bargraph", {at("", "freq"), at("", "gate"), at("", "gain", K::VBargraph)}, true},
        PolyCase{"gain_missing", {at("synth", "freq"), at("synth", "gate", K::Button)}, false},
        // Only the end of the address counts, not the groups on its way.
        PolyCase{"label_in_group_name", {at("freq", "x"), at("gate", "y"), at("gain", "z")}, false}),
    [](const testing::TestParamInfo<PolyCase>& c) { return std::string(c.param.name); });

TEST(MidiMetaVisitor, KeepsTheLatestValueOfEachKey) {
    MidiMeta meta;
    meta.declare("name", "first");
    meta.declare("name", "second");
    // The argument "none" is a fallback for missing keys. Asking for the missing "author" must not
    // add an entry, which the size of 1 confirms along with the overwritten "name".
    EXPECT_EQ(meta.get("name", "none"), "second");
    EXPECT_EQ(meta.get("author", "none"), "none");
    EXPECT_EQ(meta.size(), 1u);
}

} // namespace
