/*
 * Feeds JSON to JSONUIDecoder and checks the items, header members, zones and metadata it gathers,
 * then the calls it replays into a UI or Meta. The handwritten texts pin down where reading stops
 * on input outside the grammar and that whatever was read before that point is kept. The round
 * trips send a processor's description through JSONUI, the decoder and JSONUI again, and demand
 * identical bytes. A change to the writer's layout or to the decoder's tolerance therefore shows
 * up here.
 */
#include "json/JSONUIDecoder.h"

#include "RichProcessor.h"
#include "processing/mydsp.h"
#include "json/JSONGrammar.h"
#include "json/JSONUI.h"

#include "support/RecordingMeta.h"
#include "support/RecordingUI.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace {

// "type label" for every item read, close markers included.
std::vector<std::string> itemLines(const std::vector<itemInfo>& items) {
    std::vector<std::string> lines;
    for (const itemInfo& item : items) {
        // A close marker without a label gives "close " with a trailing space, which is how the
        // expected lists spell it.
        lines.push_back(item.type + " " + item.label);
    }
    return lines;
}

// Only buildUserInterface is visited, not metadata, so the text has no processor-wide entries that
// replayedUIText would have to reproduce.
std::string uiText(dsp& processor) {
    JSONUI writer(processor.getNumInputs(), processor.getNumOutputs());
    processor.buildUserInterface(&writer);
    return writer.JSON(false);
}

// The channel counts come from the decoder, so the "inputs" and "outputs" lines match the first
// text only if they were decoded correctly. The decoder can't be const, since a replay also resets
// its zones.
std::string replayedUIText(JSONUIDecoder& decoder) {
    JSONUI writer(decoder.fNumIns, decoder.fNumOuts);
    decoder.buildUserInterface(&writer);
    return writer.JSON(false);
}

// ---- the "ui" list

struct UICase {
    const char* name;
    const char* ui; // the text after "ui":
    // Expected result of itemLines, in reading order.
    std::vector<std::string> items;
};

void PrintTo(const UICase& c, std::ostream* os) {
    *os << c.name;
}

class DecoderItems : public testing::TestWithParam<UICase> {};

TEST_P(DecoderItems, ReadsWhatTheGrammarAllows) {
    const UICase& c = GetParam();
    // "name" stands ahead of "ui", so it is still expected to be read when the list after it is
    // malformed.
    const JSONUIDecoder decoder(std::string("{\"name\": \"n\", \"ui\": ") + c.ui + "}");
    EXPECT_EQ(itemLines(decoder.fItems), c.items);
    EXPECT_EQ(decoder.fProcName, "n");
}

// A group that is read to its end adds a close marker; one that fails, or that holds a failing
// item, adds none. So the unknown key "extra" leaves just "vgroup g" and "button b". An item stays
// in the list even when a later key of it fails, but the items after it are not read, as with the
// button after the number value. A label that follows "items" lands on the close marker: the group
// keeps "g" and the marker becomes "close late".
INSTANTIATE_TEST_SUITE_P(
    Cases, DecoderItems,
    testing::Values(UICase{"empty_group_read_in_full",
                           R"([{"type": "vgroup", "label": "g", "items": [
                    {"type": "hgroup", "label": "e", "items": [ ]},
                    {"type": "button", "label": "b", "address": "/g/b"}]}])",
                           {"vgroup g", "hgroup e", "close ", "button b", "close "}},
                    UICase{"escaped_quote_in_label",
                           R"([{"type": "vgroup", "label": "say \"hi\"", "items": []}])",
                           {"vgroup say \"hi\"", "close "}},
                    UICase{"keys_before_the_first_type_ignored",
                           R"([{"label": "lost", "meta": [{"k": "v"}], "type": "vgroup", "items": []}])",
                           {"vgroup ", "close "}},
                    UICase{"type_without_a_string_value", R"([{"type": 3}])", {}},
                    UICase{"unknown_key_fails_every_enclosing_item",
                           R"([{"type": "vgroup", "label": "g", "items": [
                    {"type": "button", "label": "b", "extra": "x"}]}])",
                           {"vgroup g", "button b"}},
                    UICase{"number_value_fails_the_item",
                           R"([{"type": "vgroup", "label": "g", "items": [
                    {"type": "nentry", "label": "n", "init": 0.5}, {"type": "button", "label": "b"}]}])",
                           {"vgroup g", "nentry n"}},
                    UICase{"key_after_items_names_the_close_marker",
                           R"([{"type": "vgroup", "label": "g", "items": [], "label": "late"}])",
                           {"vgroup g", "close late"}},
                    UICase{
                        "missing_bracket_reads_on_without_close",
                        R"([{"type": "vgroup", "label": "g", "items": [{"type": "button", "label": "b"}}])",
                        {"vgroup g", "button b"}},
                    UICase{"only_the_first_object_of_the_list",
                           R"([{"type": "button", "label": "a"}, {"type": "button", "label": "b"}])",
                           {"button a"}},
                    UICase{"empty_list", "[]", {}}, UICase{"not_a_list", R"({"type": "button"})", {}}),
    [](const testing::TestParamInfo<UICase>& c) { return std::string(c.param.name); });

// Each nesting level is one call deeper; past the limit the reading stops instead.
TEST(DecoderItems, NestingStopsAtTheDepthLimit) {
    // Tries the deepest nesting that is accepted, the first that is refused, and one far beyond it
    // that would need a very deep call stack if the limit didn't hold.
    for (const int depth : {kMaxGroupDepth, kMaxGroupDepth + 1, 100000}) {
        std::string text = "{\"ui\": [";
        for (int i = 0; i < depth; ++i) {
            text += "{\"type\": \"vgroup\", \"label\": \"g\", \"items\": [";
        }
        text += "{\"type\": \"button\", \"label\": \"b\"}";
        for (int i = 0; i < depth; ++i) {
            text += "]}";
        }
        text += "]}";
        const JSONUIDecoder decoder(text);
        const bool whole = depth <= kMaxGroupDepth;
        // Within the limit each group gives an opening item and a close marker, and the button
        // adds one: 3 groups would give 2 * 3 + 1 = 7 items. Past the limit the first group too
        // deep is still listed, hence the + 1, but there is no button and no close marker.
        const std::size_t opened = whole ? depth : kMaxGroupDepth + 1;
        EXPECT_EQ(decoder.fItems.size(), whole ? 2 * opened + 1 : opened) << depth;
        // The innermost button is the only control, so an input zone exists only if the reading
        // got all the way down.
        EXPECT_EQ(decoder.fInZoneCount, whole ? 1 : 0) << depth;
        RecordingUI recorder;
        JSONUIDecoder(text).buildUserInterface(&recorder);
        // The items carry no metadata, so a replay makes exactly one call per item. It adds no
        // closeBox for groups whose marker is missing.
        EXPECT_EQ(recorder.calls.size(), decoder.fItems.size()) << depth;
    }
}

// ---- the top-level entries

struct TopCase {
    const char* name;
    const char* text;
    std::string procName, procFile;
    // Set to -1 in the rows where the text gives no value or reading stops before reaching it.
    int ins, outs, size;
    // What is left of the metadata once the header keys have been moved to their own members.
    std::map<std::string, std::string> globalMeta;
};

void PrintTo(const TopCase& c, std::ostream* os) {
    *os << c.name;
}

class DecoderTop : public testing::TestWithParam<TopCase> {};

TEST_P(DecoderTop, TakesTheHeaderOutOfTheMetadata) {
    const TopCase& c = GetParam();
    const JSONUIDecoder decoder(c.text);
    EXPECT_EQ(decoder.fProcName, c.procName);
    EXPECT_EQ(decoder.fProcFile, c.procFile);
    EXPECT_EQ(decoder.fNumIns, c.ins);
    EXPECT_EQ(decoder.fNumOuts, c.outs);
    EXPECT_EQ(decoder.fProcSize, c.size);
    EXPECT_EQ(decoder.fGlobalMeta, c.globalMeta);
}

// A value that isn't a string or a filled list ends the reading: after "inputs": 2 the name "a" is
// kept, but "outputs" stays -1. Counts are read from the leading part of their text, so " -3x"
// gives -3, "abc" gives 0 and "99999999999" is held at INT_MAX. Of two "meta" entries with the
// same key the later one wins, so "k" ends as "2". An entry with no closing brace of its own is
// dropped, while the object nested in it still counts.
INSTANTIATE_TEST_SUITE_P(
    Cases, DecoderTop,
    testing::Values(
        TopCase{"meta_name_replaces_top_level",
                R"({"name": "top", "filename": "f", "inputs": "2", "outputs": "3", "size": "12",
                    "meta": [ { "name": "inner" }, { "author": "me" }, { "version": "9" } ], "ui": []})",
                "inner",
                "f",
                2,
                3,
                12,
                {{"author", "me"}}},
        TopCase{"absent_header_keys", R"({"name": "only"})", "only", "", -1, -1, -1, {}},
        TopCase{"numbers_in_text",
                R"({"inputs": " -3x", "outputs": "abc", "size": "99999999999"})",
                "",
                "",
                -3,
                0,
                INT_MAX,
                {}},
        TopCase{"number_value_stops_reading",
                R"({"name": "a", "inputs": 2, "outputs": "3"})",
                "a",
                "",
                -1,
                -1,
                -1,
                {}},
        TopCase{"boolean_value_stops_reading", R"({"filename": true, "name": "a"})", "", "", -1, -1, -1, {}},
        TopCase{"empty_list_stops_reading",
                R"({"name": "a", "library_list": [], "inputs": "1"})",
                "a",
                "",
                -1,
                -1,
                -1,
                {}},
        TopCase{
            "other_strings_kept_other_lists_dropped",
            R"({"code": "x", "other": ["a"], "meta": [{"k": "1"}, {"k": "2"}, {"lost": "v", {"z": "z"}]})",
            "",
            "",
            -1,
            -1,
            -1,
            {{"code", "x"}, {"k", "2"}, {"z", "z"}}},
        TopCase{"no_opening_brace", R"("name": "a", "inputs": "1")", "a", "", 1, -1, -1, {}},
        TopCase{"empty_text", "", "", "", -1, -1, -1, {}}),
    [](const testing::TestParamInfo<TopCase>& c) { return std::string(c.param.name); });

TEST(DecoderTop, ListsAndVersionLandInTheirMembers) {
    const JSONUIDecoder decoder(R"({"version": "1.2", "compile_options": "-O3", "library_list": ["a", "b\\c"],
                                   "include_pathnames": ["/usr"]})");
    EXPECT_EQ(decoder.fProcVersion, "1.2");
    EXPECT_EQ(decoder.fCompileFlags, "-O3");
    // Inside the raw string, b\\c is JSON's spelling of a single backslash, and the C++ literal
    // here also means a single one, so the comparison shows that list strings are unescaped.
    EXPECT_EQ(decoder.fLibraries, (std::vector<std::string>{"a", "b\\c"}));
    EXPECT_EQ(decoder.fIncludeDirs, (std::vector<std::string>{"/usr"}));
    // Keys that have a member of their own must not appear a second time as metadata.
    EXPECT_TRUE(decoder.fGlobalMeta.empty());
}

// ---- zones and the replay

const char* const kZonesText =
    R"({"inputs": "1", "outputs": "1", "ui": [{"type": "vgroup", "label": "g", "items": [
    {"type": "hslider", "label": "s", "address": "/g/s", "index": "4", "init": "0.5", "min": "0", "max": "1", "step": "0.1"},
    {"type": "button", "label": "s", "address": "/g/s", "index": "7"},
    {"type": "vbargraph", "label": "m", "address": "/g/m", "meta": [{ "unit": "dB" }], "min": "-70", "max": "10"},
    {"type": "knob", "label": "k", "meta": [{ "a": "1" }, { "a": "2" }]},
    {"type": "soundfile", "label": "f", "url": "{'x.wav'}", "address": "/g/f"}
]}]})";

TEST(DecoderZones, EveryControlGetsAZoneOfItsOwn) {
    JSONUIDecoder decoder(kZonesText);
    // These counts are asserted because the pointers taken below index into the zone vectors.
    ASSERT_EQ(decoder.fInZoneCount, 2);
    ASSERT_EQ(decoder.fOutZoneCount, 1);
    ASSERT_EQ(decoder.fSoundZoneCount, 1);
    // An input zone starts at the item's "init", here 0.5 for the slider, and at 0 for the button,
    // which has none.
    EXPECT_EQ(decoder.fInZones, (std::vector<float>{0.5f, 0.0f}));
    // A bargraph's zone starts at 0 even though its range here runs from -70 to 10.
    EXPECT_EQ(decoder.fOutZones, (std::vector<float>{0.0f}));
    EXPECT_EQ(decoder.fSoundZones, (std::vector<Soundfile*>{nullptr}));
    // Two controls at one address both have zones; the path map keeps the later one.
    using Path = std::pair<int, float*>;
    // Each path holds the item's "index" and the address of its zone. The button comes after the
    // slider at "/g/s", so index 7 and the second zone remain.
    EXPECT_EQ(decoder.fInputPaths, (std::map<std::string, Path>{{"/g/s", {7, &decoder.fInZones[1]}}}));
    // The bargraph has no "index" key, which reads as 0.
    EXPECT_EQ(decoder.fOutputPaths, (std::map<std::string, Path>{{"/g/m", {0, &decoder.fOutZones[0]}}}));

    RecordingUI recorder;
    // Overwrites every zone with 9, so the checks after the replay prove that buildUserInterface
    // itself puts the starting values back, outputs included.
    decoder.fInZones = {9, 9};
    decoder.fOutZones = {9};
    decoder.buildUserInterface(&recorder);
    EXPECT_EQ(decoder.fInZones, (std::vector<float>{0.5f, 0.0f}));
    EXPECT_EQ(decoder.fOutZones, (std::vector<float>{0.0f}));

    struct Call {
        std::string op, label, value;
        float* zone;
    };
    // Metadata is replayed just ahead of its item and with that item's zone. The type "knob" is
    // unknown, so it gets no zone and no add call, yet its two declarations are still passed on
    // with a null zone and in order, repeated key included.
    const std::vector<Call> expected = {{"openVerticalBox", "g", "", nullptr},
                                        {"addHorizontalSlider", "s", "", &decoder.fInZones[0]},
                                        {"addButton", "s", "", &decoder.fInZones[1]},
                                        {"declare", "unit", "dB", &decoder.fOutZones[0]},
                                        {"addVerticalBargraph", "m", "", &decoder.fOutZones[0]},
                                        {"declare", "a", "1", nullptr},
                                        {"declare", "a", "2", nullptr},
                                        {"addSoundfile", "f", "{'x.wav'}", nullptr},
                                        {"closeBox", "", "", nullptr}};
    // Must stop the test on a mismatch, because the loop and the checks after it index into the
    // recorded calls.
    ASSERT_EQ(recorder.calls.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(recorder.calls[i].op, expected[i].op) << i;
        EXPECT_EQ(recorder.calls[i].label, expected[i].label) << i;
        EXPECT_EQ(recorder.calls[i].value, expected[i].value) << i;
        EXPECT_EQ(recorder.calls[i].zone, expected[i].zone) << i;
    }
    // Call 0 opens the group, so the slider is call 1; the bargraph is call 4 because its
    // declaration takes call 3.
    const RecordedCall& slider = recorder.calls[1];
    EXPECT_EQ(slider.address, "/g/s");
    EXPECT_FLOAT_EQ(slider.init, 0.5f);
    EXPECT_FLOAT_EQ(slider.max, 1.0f);
    EXPECT_FLOAT_EQ(slider.step, 0.1f);
    EXPECT_FLOAT_EQ(recorder.calls[4].min, -70.0f);

    decoder.fInZones = {9, 9};
    decoder.fOutZones = {9};
    decoder.resetUserInterface();
    EXPECT_EQ(decoder.fInZones, (std::vector<float>{0.5f, 0.0f}));
    // resetUserInterface puts back the inputs only. The output zone keeps its 9, unlike after
    // buildUserInterface.
    EXPECT_EQ(decoder.fOutZones, (std::vector<float>{9.0f}));
}

TEST(DecoderZones, SoundZonesAreHandedOutAndKeptNull) {
    JSONUIDecoder decoder(kZonesText);
    // The recorder reports a null zone for a sound item, so this subclass keeps the pointer it was
    // handed before passing the call on.
    struct SoundCatcher : RecordingUI {
        Soundfile** zone = nullptr;
        void addSoundfile(const char* label, const char* url, Soundfile** z) override {
            zone = z;
            RecordingUI::addSoundfile(label, url, z);
        }
    } catcher;
    decoder.buildUserInterface(&catcher);
    EXPECT_EQ(catcher.zone, &decoder.fSoundZones[0]);
    // The decoder hands out its own slot and loads nothing into it; filling the slot is left to
    // the UI.
    EXPECT_EQ(*catcher.zone, nullptr);
}

TEST(DecoderMetadata, ReplaysInKeyOrderWithoutTheHeader) {
    JSONUIDecoder decoder(
        R"({"name": "n", "filename": "f", "version": "1", "compile_options": "c", "size": "1", "inputs": "1",
            "outputs": "1", "sha_key": "s", "meta": [{ "zeta": "z" }, { "Alpha": "A" }, { "alpha": "a" }]})");
    RecordingMeta recorder;
    decoder.metadata(&recorder);
    // Entries come back in the order of the map's keys, compared byte by byte, so "Alpha" precedes
    // "alpha" although "zeta" was written first. "sha_key" has no header member and is replayed
    // like other metadata.
    EXPECT_EQ(recorder.entries, (std::vector<std::pair<std::string, std::string>>{
                                    {"Alpha", "A"}, {"alpha", "a"}, {"sha_key", "s"}, {"zeta", "z"}}));
}

// ---- writer, decoder, writer

TEST(DecoderRoundTrip, LevelMeterDescriptionIsWrittenAgainByteForByte) {
    mydsp meter;
    const std::string text = uiText(meter);
    JSONUIDecoder decoder(text);
    EXPECT_EQ(decoder.fOutZoneCount, mydsp::kChannels);
    // Comparing whole texts also covers key order, number formatting and indentation, not just the
    // decoded values.
    EXPECT_EQ(replayedUIText(decoder), text);
}

TEST(DecoderRoundTrip, RichDescriptionIsWrittenAgainByteForByte) {
    RichProcessor rich;
    const std::string text = uiText(rich);
    JSONUIDecoder decoder(text);
    // The three counts tell a control that was dropped or sorted into the wrong kind from a mere
    // difference in the text.
    EXPECT_EQ(decoder.fInZoneCount, 6);
    EXPECT_EQ(decoder.fOutZoneCount, 2);
    EXPECT_EQ(decoder.fSoundZoneCount, 1);
    EXPECT_EQ(replayedUIText(decoder), text);
    // Replaying again gives the same calls on the same zones.
    EXPECT_EQ(replayedUIText(decoder), text);
}

// The writer escapes what JSON requires and leaves every other byte, invalid UTF-8 included.
TEST(DecoderRoundTrip, EveryByteOfATextReadsBack) {
    std::string text;
    // Starts at 1 because the writer takes C strings, which a NUL would end. The counter is an
    // int, since a char could never reach 256.
    for (int c = 1; c < 256; ++c) {
        text += static_cast<char>(c);
    }
    float zone = 0;
    JSONUI writer(1, 0);
    // Without a zone argument the entry belongs to the processor; the three-argument form below
    // goes to the next item, here the button.
    writer.declare(text.c_str(), text.c_str());
    writer.openVerticalBox(text.c_str());
    writer.declare(&zone, text.c_str(), text.c_str());
    writer.addButton(text.c_str(), &zone);
    writer.closeBox();
    JSONUIDecoder decoder(writer.JSON(false));
    // The group, the button and the close marker.
    ASSERT_EQ(decoder.fItems.size(), 3u);
    EXPECT_EQ(decoder.fItems[0].label, text);
    EXPECT_EQ(decoder.fItems[1].label, text);
    EXPECT_EQ(decoder.fItems[1].meta, (std::vector<std::pair<std::string, std::string>>{{text, text}}));
    EXPECT_EQ(decoder.fGlobalMeta, (std::map<std::string, std::string>{{text, text}}));
}

} // namespace
