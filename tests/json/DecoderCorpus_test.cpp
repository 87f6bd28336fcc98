// Every description of the corpus is read without harm. Valid ones are read in full: replayed
// through the writer they give the same controls as a real JSON parser finds in them. Invalid ones
// give exactly what could be read before the first construct the reader does not accept.
#include "json/JSONUI.h"
#include "json/JSONUIDecoder.h"

#include "support/RecordingUI.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

using nlohmann::json;

const std::filesystem::path kCorpus = JSON_CORPUS_DIR;

// Binary mode and stream buffer iterators keep every byte, blanks and line ends included. A file
// that cannot be opened gives an empty text.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Directory iteration has no specified order, so the paths are sorted to visit the files in the
// same order on each run.
std::vector<std::filesystem::path> filesIn(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Gives one "type label" line per item. A closing item has an empty label, which is why the
// expectations contain "close " with a trailing space.
std::vector<std::string> itemLines(const JSONUIDecoder& decoder) {
    std::vector<std::string> lines;
    for (const itemInfo& item : decoder.fItems) {
        lines.push_back(item.type + " " + item.label);
    }
    return lines;
}

TEST(DecoderCorpus, ValidDescriptionsReadInFull) {
    const std::vector<std::filesystem::path> files = filesIn(kCorpus / "valid");
    // With no files the loop below would check nothing and still pass.
    ASSERT_FALSE(files.empty());
    for (const auto& file : files) {
        SCOPED_TRACE(file.filename().string());
        const std::string text = readFile(file);
        const json expected = json::parse(text);
        JSONUIDecoder decoder(text);
        JSONUI writer(decoder.fNumIns, decoder.fNumOuts);
        // Only the controls are replayed into the writer; the name and the metadata are compared
        // on the decoder itself.
        decoder.buildUserInterface(&writer);
        const json replayed = json::parse(writer.JSON(false));
        EXPECT_EQ(replayed.at("ui"), expected.value("ui", json::array()));
        // The counts are written as strings. A description without one expects "-1", the text form
        // of the decoder's value when it has read no count.
        EXPECT_EQ(replayed.at("inputs"), expected.value("inputs", "-1"));
        EXPECT_EQ(replayed.at("outputs"), expected.value("outputs", "-1"));
        EXPECT_EQ(decoder.fProcName, expected.value("name", ""));
        for (const json& entry : expected.value("meta", json::array())) {
            // Each entry of the list is an object whose first pair is taken as its key and value.
            const std::string key = entry.begin().key();
            // These three keys are not looked up among the global metadata. For any other key,
            // at() throws when the decoder has not stored it, which fails the test.
            if (key != "name" && key != "filename" && key != "version") {
                EXPECT_EQ(decoder.fGlobalMeta.at(key), entry.begin()->get<std::string>()) << key;
            }
        }
    }
}

// The items are in the form itemLines gives, and inputs is -1 when reading stopped before a count
// was found.
struct Expected {
    std::vector<std::string> items;
    std::string name;
    int inputs;
};

// What the reader gets out of each invalid description; random bytes only must not harm it.
const std::map<std::string, Expected> kInvalid = {
    {"truncated.json", {{"vgroup g", "button b"}, "t", 1}},
    {"truncated_header.json", {{}, "t", -1}},
    {"number_value.json", {{}, "n", -1}},
    {"boolean_value.json", {{}, "b", -1}},
    {"null_value.json", {{}, "", -1}},
    {"object_value.json", {{}, "", 1}},
    {"number_item_values.json", {{"vgroup g", "hslider s"}, "", -1}},
    {"list_as_label.json", {{"vgroup "}, "", -1}},
    {"unknown_type.json", {{"vgroup g", "knob k", "close "}, "", -1}},
    {"not_an_object.json", {{}, "", -1}},
    {"empty.json", {{}, "", -1}},
    {"unterminated_string.json", {{}, "", -1}},
    {"closers_only.json", {{}, "", -1}},
    {"ui_before_name.json", {{"vgroup g", "close "}, "", -1}},
    {"two_top_level_items.json", {{"button a"}, "", -1}},
    {"unescaped_quote_in_label.json", {{"vgroup say "}, "", -1}},
};

TEST(DecoderCorpus, InvalidDescriptionsReadUpToTheirFault) {
    const std::vector<std::filesystem::path> files = filesIn(kCorpus / "invalid");
    std::size_t checked = 0;
    for (const auto& file : files) {
        const std::string name = file.filename().string();
        SCOPED_TRACE(name);
        JSONUIDecoder decoder(readFile(file));
        RecordingUI recorder;
        // Even a description that was only partly read must replay without harm, so this runs for
        // the random bytes too.
        decoder.buildUserInterface(&recorder);
        // However early the reading stopped, the three zone lists together must hold as many
        // entries as the three counters say.
        EXPECT_EQ(
            decoder.fInZones.size() + decoder.fOutZones.size() + decoder.fSoundZones.size(),
            static_cast<std::size_t>(decoder.fInZoneCount + decoder.fOutZoneCount + decoder.fSoundZoneCount));
        // Random bytes have no expected contents, so they end here and are left out of the count.
        if (file.extension() == ".bin") {
            continue;
        }
        const auto expected = kInvalid.find(name);
        // Has to stop the test, because the lines below use the iterator.
        ASSERT_NE(expected, kInvalid.end()) << "a corpus file without expectations";
        EXPECT_EQ(itemLines(decoder), expected->second.items);
        EXPECT_EQ(decoder.fProcName, expected->second.name);
        EXPECT_EQ(decoder.fNumIns, expected->second.inputs);
        ++checked;
    }
    // File names within a directory are unique, so equal numbers mean that every entry of the
    // table had its file. An entry whose file is gone would show only here.
    EXPECT_EQ(checked, kInvalid.size());
}

} // namespace
