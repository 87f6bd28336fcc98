// A real JSON parser reads the writer's texts back.
#include "processing/mydsp.h"
#include "json/JSONEscape.h"
#include "json/JSONUI.h"

#include "support/RecordingMeta.h"
#include "support/RecordingUI.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace {

using nlohmann::json;

// Together with kItemTypes, turns the name of a recorded call into the "type" text expected in the
// document.
const std::map<std::string, std::string> kGroupTypes = {
    {"openTabBox", "tgroup"}, {"openHorizontalBox", "hgroup"}, {"openVerticalBox", "vgroup"}};
const std::map<std::string, std::string> kItemTypes = {{"addButton", "button"},
                                                       {"addCheckButton", "checkbox"},
                                                       {"addVerticalSlider", "vslider"},
                                                       {"addHorizontalSlider", "hslider"},
                                                       {"addNumEntry", "nentry"},
                                                       {"addHorizontalBargraph", "hbargraph"},
                                                       {"addVerticalBargraph", "vbargraph"}};

// One line per visit, the same whether it comes from recorded calls or from a parsed document:
// metadata lines come before the group or item they belong to, as they are declared.
void flattenItems(const json& items, std::vector<std::string>& lines) {
    for (const json& item : items) {
        // An item without "meta" yields an empty array here, so the loop simply doesn't run.
        for (const json& entry : item.value("meta", json::array())) {
            // ASSERT_EQ returns from the function on failure, which is why this one is void and
            // hands its lines back through a reference. It leaves only the current call; an
            // enclosing flattenItems carries on.
            ASSERT_EQ(entry.size(), 1u);
            lines.push_back("meta " + entry.begin().key() + "=" + entry.begin()->get<std::string>());
        }
        const std::string type = item.at("type");
        std::string line = type + " " + item.at("label").get<std::string>();
        // Having "items" is what marks a group, even when the list is empty. Groups have no
        // address, so they skip the rest.
        if (item.contains("items")) {
            lines.push_back(line);
            flattenItems(item.at("items"), lines);
            lines.push_back("close");
            continue;
        }
        line += " " + item.at("address").get<std::string>();
        // This order must match the one in recordedLines; keys the item lacks are passed over.
        for (const char* key : {"init", "min", "max", "step"}) {
            if (item.contains(key)) {
                // Going through float and to_string brings both sides to one spelling: the
                // document's "0.08" becomes "0.080000", the same as the recorded 0.08f.
                line += " " + std::to_string(std::stof(item.at(key).get<std::string>()));
            }
        }
        lines.push_back(line);
    }
}

std::vector<std::string> recordedLines(const RecordingUI& ui) {
    std::vector<std::string> lines;
    for (const RecordedCall& call : ui.calls) {
        if (call.op == "declare") {
            // For a declaration the recorder keeps the metadata key in label.
            lines.push_back("meta " + call.label + "=" + call.value);
        } else if (call.op == "closeBox") {
            lines.push_back("close");
        } else if (kGroupTypes.count(call.op) != 0) {
            lines.push_back(kGroupTypes.at(call.op) + " " + call.label);
        } else {
            // Throws for an operation in neither table, such as addSoundfile, so a new kind of
            // item has to be added to the tables first.
            const std::string type = kItemTypes.at(call.op);
            std::string line = type + " " + call.label + " " + call.address;
            // Matches both vslider and hslider. Only these and nentry have an init and a step, and
            // init goes ahead of the range while step follows it, as in flattenItems.
            if (type.find("slider") != std::string::npos || type == "nentry") {
                line += " " + std::to_string(call.init);
            }
            line += " " + std::to_string(call.min) + " " + std::to_string(call.max);
            if (type.find("slider") != std::string::npos || type == "nentry") {
                line += " " + std::to_string(call.step);
            }
            lines.push_back(line);
        }
    }
    return lines;
}

TEST(JSONUIParse, LevelMeterDescriptionReadsBackAsItsCalls) {
    mydsp meter;
    JSONUI writer(meter.getNumInputs(), meter.getNumOutputs());
    meter.buildUserInterface(&writer);
    const json document = json::parse(writer.JSON(false));

    // meter.metadata was not called, so the names are empty and there is no "meta" key.
    EXPECT_EQ(document.at("name"), "");
    EXPECT_EQ(document.at("filename"), "");
    EXPECT_EQ(document.at("inputs"), "64");
    EXPECT_EQ(document.at("outputs"), "64");
    EXPECT_FALSE(document.contains("meta"));

    RecordingUI recorder;
    meter.buildUserInterface(&recorder);
    std::vector<std::string> lines;
    flattenItems(document.at("ui"), lines);
    EXPECT_EQ(lines, recordedLines(recorder));
    // 1 + 64 * 4 + 1 = 258 lines. The count also keeps the comparison above from passing on two
    // empty lists.
    EXPECT_EQ(lines.size(), 1 + 64 * 4 + 1u);
}

TEST(JSONUIParse, LevelMeterMetadataReadsBackInDeclarationOrder) {
    mydsp meter;
    JSONUI writer(meter.getNumInputs(), meter.getNumOutputs());
    meter.metadata(&writer);
    const json document = json::parse(writer.JSON(false));

    EXPECT_EQ(document.at("name"), "peakwatch");
    EXPECT_EQ(document.at("filename"), "peakwatch");
    EXPECT_EQ(document.at("inputs"), "64");
    EXPECT_EQ(document.at("ui"), json::array());

    RecordingMeta recorder;
    meter.metadata(&recorder);
    // A list of pairs and not a map, so that order and repeated keys take part in the comparison.
    std::vector<std::pair<std::string, std::string>> entries;
    for (const json& entry : document.at("meta")) {
        ASSERT_EQ(entry.size(), 1u);
        entries.emplace_back(entry.begin().key(), entry.begin()->get<std::string>());
    }
    EXPECT_EQ(entries, recorder.entries);
}

// ---- texts that need escaping

struct TextCase {
    const char* name;
    std::string text;
};

void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.name;
}

std::string everyByteFrom1To127() {
    std::string text;
    // Leaves out NUL, which would end a C string, and stops at 127, since a lone byte from 128 up
    // is not valid UTF-8 and the parser would refuse it.
    for (int c = 1; c < 128; ++c) {
        text += static_cast<char>(c);
    }
    return text;
}

class JSONUIParseText : public testing::TestWithParam<TextCase> {};

// The text is used in every place a string goes: top-level values, library lists, processor and item
// metadata keys and values, group and control labels (hence addresses) and urls.
TEST_P(JSONUIParseText, EveryStringReadsBackUnchanged) {
    const std::string& s = GetParam().text;
    JSONUI writer;
    // The last argument, the path table, is empty, so no item gets an index.
    writer.init(s, s, 1, 1, s, s, s, s, {s, s}, {s}, s, {});
    writer.declare(s.c_str(), s.c_str());
    // Declared before openVerticalBox and so attached to the group; the later declaration goes to
    // the slider in the same way.
    writer.declare(nullptr, s.c_str(), s.c_str());
    writer.openVerticalBox(s.c_str());
    writer.declare(nullptr, s.c_str(), s.c_str());
    writer.addHorizontalSlider(s.c_str(), nullptr, 1, 0, 2, 1);
    writer.addSoundfile(s.c_str(), s.c_str(), nullptr);
    writer.closeBox();

    const std::string text = writer.JSON(false);
    // Declared outside the macro so that it outlives the statement; a text that fails to parse
    // ends the test and is printed.
    json document;
    ASSERT_NO_THROW(document = json::parse(text)) << text;
    for (const char* key : {"name", "filename", "version", "compile_options", "size", "sha_key", "code"}) {
        EXPECT_EQ(document.at(key), s) << key;
    }
    EXPECT_EQ(document.at("library_list"), json::array({s, s}));
    EXPECT_EQ(document.at("include_pathnames"), json::array({s}));
    // Processor, group and slider each received one declaration, so all three must show this same
    // single entry.
    const json entry = json::array({json::object({{s, s}})});
    EXPECT_EQ(document.at("meta"), entry);

    const json& group = document.at("ui").at(0);
    EXPECT_EQ(group.at("label"), s);
    EXPECT_EQ(group.at("meta"), entry);
    // The address joins the raw labels and turns spaces into underscores, so the label say "hi"
    // gives /say_"hi"/say_"hi". Escaping must not be visible once the text is parsed.
    std::string address = "/" + s + "/" + s;
    std::replace(address.begin(), address.end(), ' ', '_');
    const json& slider = group.at("items").at(0);
    EXPECT_EQ(slider.at("label"), s);
    EXPECT_EQ(slider.at("address"), address);
    EXPECT_EQ(slider.at("meta"), entry);
    const json& sound = group.at("items").at(1);
    EXPECT_EQ(sound.at("url"), s);
    EXPECT_EQ(sound.at("address"), address);

    // Escaped strings hold no raw tab or line feed, so flattening only drops the layout; with its
    // backslashed apostrophes undone, the flat text is the same JSON.
    std::string flat = writer.JSON(true);
    // Erasing the backslash moves the apostrophe to at, so the search goes on one past it. A
    // backslash followed by an apostrophe is written as \\\' and the first match is the third
    // backslash, which leaves the escaped backslash whole.
    for (std::size_t at = flat.find("\\'"); at != std::string::npos; at = flat.find("\\'", at + 1)) {
        flat.erase(at, 1);
    }
    EXPECT_EQ(json::parse(flat), document);
}

// The mixed row puts a quote, a backslash, an apostrophe, a tab, a backslash and a quote side by
// side, which would expose escapes that run into each other.
INSTANTIATE_TEST_SUITE_P(
    Texts, JSONUIParseText,
    testing::Values(TextCase{"quotes", "say \"hi\""},
                    TextCase{"backslashes_including_a_last_one", "C:\\dir\\"},
                    TextCase{"tab_and_line_feed", "a\tb\nc"},
                    TextCase{"control_bytes", "\x01\x02\x1b\x1f\r\b\f\x7f"},
                    TextCase{"utf8", "h\xc3\xa9llo \xe2\x80\x94 \xe9\x9f\xb3 \xf0\x9f\x8e\x9b"},
                    TextCase{"apostrophes", "It's 'quoted'"}, TextCase{"mixed", "\"\\'\t\\\""},
                    TextCase{"every_byte_from_1_to_127", everyByteFrom1To127()}),
    [](const testing::TestParamInfo<TextCase>& c) { return std::string(c.param.name); });

// The escaping alone, paired with the parser: every byte, NUL included.
TEST(JSONUIParse, EscapedTextParsesBackToEveryByte) {
    // Built by count, because a string made from the literal "\0" would be empty.
    std::string text(1, '\0');
    text += everyByteFrom1To127();
    // Bytes from 128 up come only in complete UTF-8 sequences, as the parser rejects stray ones.
    text += "\xc3\xa9\xf0\x9f\x8e\x9b";
    EXPECT_EQ(json::parse("\"" + escapeJSON(text) + "\"").get<std::string>(), text);
}

} // namespace
