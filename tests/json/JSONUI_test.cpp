/*
 * Drives the JSONUI writer with handmade visits and compares its output, down to tabs and spaces,
 * with documents spelled out here. Metadata, group and control calls go in first, and JSON then
 * returns the finished text, indented or flat. Most layout expectations are put together from
 * shared top and end strings, so a case has to spell out just its "ui" array. The last tests cover
 * how the writer behaves once its document is finished and how derived writers can hook into it.
 */
#include "json/JSONUI.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Stands in wherever a call needs a zone. Its value never reaches the text: the slider's "init"
// comes from the argument 440, not from this 0.
float gZone = 0.0f;

// The top of every document written by JSONUI(0, 1) without processor-wide metadata.
const std::string kTop = "{"
                         "\n\t\"name\": \"\","
                         "\n\t\"filename\": \"\","
                         "\n\t\"inputs\": \"0\","
                         "\n\t\"outputs\": \"1\",";
// The space after the bracket is written only when an item follows. An empty array has none, so
// the empty_processor case spells out its own opener.
const std::string kUiOpen = "\n\t\"ui\": [ ";
// Starts with the line break, since items end without one; that way the last item needs no comma
// or special ending.
const std::string kUiClose = "\n\t]";
const std::string kEnd = "\n}";

// Visits a UI the way a processor would. The unit is declared before the slider because metadata
// attaches to the next item added, not to one already written.
void describeTone(UI& ui) {
    ui.openVerticalBox("tone");
    ui.declare(&gZone, "unit", "Hz");
    ui.addHorizontalSlider("freq", &gZone, 440, 20, 2000, 1);
    ui.closeBox();
}

// Each nesting level adds two tabs: the group's brace sits at two, the slider's at four, and keys
// are one deeper than their brace. The single "name" declaration shows up twice, as the top-level
// name and as a "meta" entry.
const std::string kToneDocument = "{"
                                  "\n\t\"name\": \"tone\","
                                  "\n\t\"filename\": \"\","
                                  "\n\t\"inputs\": \"0\","
                                  "\n\t\"outputs\": \"1\","
                                  "\n\t\"meta\": [ "
                                  "\n\t\t{ \"name\": \"tone\" }"
                                  "\n\t],"
                                  "\n\t\"ui\": [ "
                                  "\n\t\t{"
                                  "\n\t\t\t\"type\": \"vgroup\","
                                  "\n\t\t\t\"label\": \"tone\","
                                  "\n\t\t\t\"items\": [ "
                                  "\n\t\t\t\t{"
                                  "\n\t\t\t\t\t\"type\": \"hslider\","
                                  "\n\t\t\t\t\t\"label\": \"freq\","
                                  "\n\t\t\t\t\t\"address\": \"/tone/freq\","
                                  "\n\t\t\t\t\t\"meta\": ["
                                  "\n\t\t\t\t\t\t{ \"unit\": \"Hz\" }"
                                  "\n\t\t\t\t\t],"
                                  "\n\t\t\t\t\t\"init\": \"440\","
                                  "\n\t\t\t\t\t\"min\": \"20\","
                                  "\n\t\t\t\t\t\"max\": \"2000\","
                                  "\n\t\t\t\t\t\"step\": \"1\""
                                  "\n\t\t\t\t}"
                                  "\n\t\t\t]"
                                  "\n\t\t}"
                                  "\n\t]"
                                  "\n}";

// The same document with line feeds and tabs taken out. Spaces stay, such as those after a colon
// or an array's opening bracket, so this is not a minimal form.
const std::string kToneFlat = "{"
                              "\"name\": \"tone\","
                              "\"filename\": \"\","
                              "\"inputs\": \"0\","
                              "\"outputs\": \"1\","
                              "\"meta\": [ "
                              "{ \"name\": \"tone\" }"
                              "],"
                              "\"ui\": [ "
                              "{"
                              "\"type\": \"vgroup\","
                              "\"label\": \"tone\","
                              "\"items\": [ "
                              "{"
                              "\"type\": \"hslider\","
                              "\"label\": \"freq\","
                              "\"address\": \"/tone/freq\","
                              "\"meta\": ["
                              "{ \"unit\": \"Hz\" }"
                              "],"
                              "\"init\": \"440\","
                              "\"min\": \"20\","
                              "\"max\": \"2000\","
                              "\"step\": \"1\""
                              "}"
                              "]"
                              "}"
                              "]"
                              "}";

TEST(JSONUI, WorkedExampleIndentedAndFlat) {
    for (const bool flat : {false, true}) {
        // A new writer for each form, because the first call to JSON finishes the document and a
        // second form from the same writer would not be tested on its own.
        JSONUI writer(0, 1);
        writer.declare("name", "tone");
        describeTone(writer);
        EXPECT_EQ(writer.JSON(flat), flat ? kToneFlat : kToneDocument) << "flat " << flat;
    }
}

// ---- the "ui" array, case by case, written by JSONUI(0, 1)

struct LayoutCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table can't capture anything; that is why
    // they share the global gZone.
    void (*visit)(UI&);
    std::map<std::string, int> paths; // the writer's path table
    // Includes the leading line break and ends at the array's bracket, without the document's
    // closing brace.
    std::string ui;                   // the expected "ui" array, opener to closing bracket
};

void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << c.name;
}

class JSONUILayout : public testing::TestWithParam<LayoutCase> {};

TEST_P(JSONUILayout, WritesTheExpectedDocument) {
    JSONUI writer(0, 1);
    // Only a filled table goes through init, so the cases without one cover a writer that never
    // had init called and that writes no "index" keys.
    if (!GetParam().paths.empty()) {
        // Apart from the channel counts and paths everything is empty, and empty values add no
        // top-level keys. The document therefore still begins with kTop.
        writer.init("", "", 0, 1, "", "", "", "", {}, {}, "", GetParam().paths);
    }
    GetParam().visit(writer);
    EXPECT_EQ(writer.JSON(false), kTop + GetParam().ui + kEnd);
}

// Includes index 0, which must be written like the others and not be taken for a missing address;
// that one is written as -1.
const std::map<std::string, int> kPaths = {{"/b", 3}, {"/s", 0}, {"/g", 7}, {"/snd", 12}};

// Each row pairs a visit with the "ui" array it must produce. Tabs in the expected strings are
// part of the check.
INSTANTIATE_TEST_SUITE_P(
    Items, JSONUILayout,
    testing::Values(LayoutCase{"empty_processor", [](UI&) {}, {}, "\n\t\"ui\": [" + kUiClose},
                    LayoutCase{"empty_group_then_an_item",
                               [](UI& ui) {
                                   // The label keeps its space while the address replaces it with
                                   // an underscore: "out er" leads to "/out_er/after".
                                   ui.openHorizontalBox("out er");
                                   ui.openVerticalBox("inner");
                                   // Closing a group that received nothing writes "items": [
                                   // without the trailing space, then the bracket on its own line.
                                   ui.closeBox();
                                   // Checks two effects of the closeBox before it: the inner group
                                   // is followed by a comma, and its label is off the path, so the
                                   // address isn't "/out_er/inner/after".
                                   ui.addButton("after", &gZone);
                                   ui.closeBox();
                               },
                               {},
                               kUiOpen +
                                   "\n\t\t{"
                                   "\n\t\t\t\"type\": \"hgroup\","
                                   "\n\t\t\t\"label\": \"out er\","
                                   "\n\t\t\t\"items\": [ "
                                   "\n\t\t\t\t{"
                                   "\n\t\t\t\t\t\"type\": \"vgroup\","
                                   "\n\t\t\t\t\t\"label\": \"inner\","
                                   "\n\t\t\t\t\t\"items\": ["
                                   "\n\t\t\t\t\t]"
                                   "\n\t\t\t\t},"
                                   "\n\t\t\t\t{"
                                   "\n\t\t\t\t\t\"type\": \"button\","
                                   "\n\t\t\t\t\t\"label\": \"after\","
                                   "\n\t\t\t\t\t\"address\": \"/out_er/after\""
                                   "\n\t\t\t\t}"
                                   "\n\t\t\t]"
                                   "\n\t\t}" +
                                   kUiClose},
                    LayoutCase{"group_with_metadata_one_tab_deeper",
                               [](UI& ui) {
                                   // Both entries wait until the next group or control that takes
                                   // metadata, here the tab group, and are written in the order
                                   // declared with a comma between them.
                                   ui.declare(nullptr, "tooltip", "all");
                                   ui.declare(nullptr, "hidden", "1");
                                   ui.openTabBox("tabs");
                                   // The button shows no "meta", because opening the group has
                                   // already used up the waiting entries.
                                   ui.addButton("b", &gZone);
                                   ui.closeBox();
                               },
                               {},
                               kUiOpen +
                                   "\n\t\t{"
                                   "\n\t\t\t\"type\": \"tgroup\","
                                   "\n\t\t\t\"label\": \"tabs\","
                                   "\n\t\t\t\t\"meta\": ["
                                   "\n\t\t\t\t\t{ \"tooltip\": \"all\" },"
                                   "\n\t\t\t\t\t{ \"hidden\": \"1\" }"
                                   "\n\t\t\t\t],"
                                   "\n\t\t\t\"items\": [ "
                                   "\n\t\t\t\t{"
                                   "\n\t\t\t\t\t\"type\": \"button\","
                                   "\n\t\t\t\t\t\"label\": \"b\","
                                   "\n\t\t\t\t\t\"address\": \"/tabs/b\""
                                   "\n\t\t\t\t}"
                                   "\n\t\t\t]"
                                   "\n\t\t}" +
                                   kUiClose},
                    LayoutCase{"buttons_without_and_with_metadata",
                               [](UI& ui) {
                                   // Outside any group the address is just a slash and the label.
                                   ui.addButton("play", &gZone);
                                   // Lies between the two buttons and must go to the second; the
                                   // first is already written and stays without "meta".
                                   ui.declare(&gZone, "midi", "ctrl 7");
                                   ui.addCheckButton("mute", &gZone);
                               },
                               {},
                               kUiOpen +
                                   "\n\t\t{"
                                   "\n\t\t\t\"type\": \"button\","
                                   "\n\t\t\t\"label\": \"play\","
                                   "\n\t\t\t\"address\": \"/play\""
                                   "\n\t\t},"
                                   "\n\t\t{"
                                   "\n\t\t\t\"type\": \"checkbox\","
                                   "\n\t\t\t\"label\": \"mute\","
                                   "\n\t\t\t\"address\": \"/mute\","
                                   "\n\t\t\t\"meta\": ["
                                   "\n\t\t\t\t{ \"midi\": \"ctrl 7\" }"
                                   "\n\t\t\t]"
                                   "\n\t\t}" +
                                   kUiClose},
                    LayoutCase{"entry_numbers_as_a_default_stream_writes_them",
                               [](UI& ui) {
                                   // Whole numbers get no decimal point, and six significant
                                   // digits hide the rounding of 0.08f, which comes out as "0.08".
                                   ui.addVerticalSlider("gain", &gZone, 0, -70, 10, 0.08f);
                                   // With six significant digits 1234567 becomes "1.23457e+06", so
                                   // large values lose their last digits in the text. 1e-05f is
                                   // small enough to switch to exponent form.
                                   ui.addNumEntry("big", &gZone, 1234567, 0.5f, 1234567, 1e-05f);
                               },
                               {},
                               kUiOpen +
                                   "\n\t\t{"
                                   "\n\t\t\t\"type\": \"vslider\","
                                   "\n\t\t\t\"label\": \"gain\","
                                   "\n\t\t\t\"address\": \"/gain\","
                                   "\n\t\t\t\"init\": \"0\","
                                   "\n\t\t\t\"min\": \"-70\","
                                   "\n\t\t\t\"max\": \"10\","
                                   "\n\t\t\t\"step\": \"0.08\""
                                   "\n\t\t},"
                                   "\n\t\t{"
                                   "\n\t\t\t\"type\": \"nentry\","
                                   "\n\t\t\t\"label\": \"big\","
                                   "\n\t\t\t\"address\": \"/big\","
                                   "\n\t\t\t\"init\": \"1.23457e+06\","
                                   "\n\t\t\t\"min\": \"0.5\","
                                   "\n\t\t\t\"max\": \"1.23457e+06\","
                                   "\n\t\t\t\"step\": \"1e-05\""
                                   "\n\t\t}" +
                                   kUiClose},
                    LayoutCase{"bargraph_has_no_init_or_step",
                               [](UI& ui) {
                                   // Shows where "meta" goes: after the address and ahead of the
                                   // range.
                                   ui.declare(&gZone, "unit", "dB");
                                   // A bargraph displays a value and takes no input, so its text
                                   // ends with "max".
                                   ui.addHorizontalBargraph("level", &gZone, -70, 10);
                               },
                               {},
                               kUiOpen +
                                   "\n\t\t{"
                                   "\n\t\t\t\"type\": \"hbargraph\","
                                   "\n\t\t\t\"label\": \"level\","
                                   "\n\t\t\t\"address\": \"/level\","
                                   "\n\t\t\t\"meta\": ["
                                   "\n\t\t\t\t{ \"unit\": \"dB\" }"
                                   "\n\t\t\t],"
                                   "\n\t\t\t\"min\": \"-70\","
                                   "\n\t\t\t\"max\": \"10\""
                                   "\n\t\t}" +
                                   kUiClose},
                    LayoutCase{"sound_item_leaves_its_metadata_for_the_next_item",
                               [](UI& ui) {
                                   ui.declare(&gZone, "unit", "x");
                                   // A sound item neither writes nor discards the waiting
                                   // metadata. The url comes before the address, and its
                                   // apostrophes have no backslash in the indented form.
                                   ui.addSoundfile("snd", "{'a.wav'}", nullptr);
                                   // The first item after the declaration that takes metadata, so
                                   // "unit" ends up here although it was declared ahead of the
                                   // sound item.
                                   ui.addButton("next", &gZone);
                               },
                               {},
                               kUiOpen +
                                   "\n\t\t{"
                                   "\n\t\t\t\"type\": \"soundfile\","
                                   "\n\t\t\t\"label\": \"snd\","
                                   "\n\t\t\t\"url\": \"{'a.wav'}\","
                                   "\n\t\t\t\"address\": \"/snd\""
                                   "\n\t\t},"
                                   "\n\t\t{"
                                   "\n\t\t\t\"type\": \"button\","
                                   "\n\t\t\t\"label\": \"next\","
                                   "\n\t\t\t\"address\": \"/next\","
                                   "\n\t\t\t\"meta\": ["
                                   "\n\t\t\t\t{ \"unit\": \"x\" }"
                                   "\n\t\t\t]"
                                   "\n\t\t}" +
                                   kUiClose},
                    LayoutCase{"indexed_buttons_and_a_missing_address",
                               [](UI& ui) {
                                   // The table is searched by full address, so "/b" finds 3. The
                                   // index then directly follows the address.
                                   ui.addButton("b", &gZone);
                                   ui.declare(&gZone, "k", "v");
                                   // "/missing" isn't in kPaths; the item is still written, with
                                   // index -1, and its "meta" comes after the index.
                                   ui.addButton("missing", &gZone);
                               },
                               kPaths,
                               kUiOpen +
                                   "\n\t\t{"
                                   "\n\t\t\t\"type\": \"button\","
                                   "\n\t\t\t\"label\": \"b\","
                                   "\n\t\t\t\"address\": \"/b\","
                                   "\n\t\t\t\"index\": \"3\""
                                   "\n\t\t},"
                                   "\n\t\t{"
                                   "\n\t\t\t\"type\": \"button\","
                                   "\n\t\t\t\"label\": \"missing\","
                                   "\n\t\t\t\"address\": \"/missing\","
                                   "\n\t\t\t\"index\": \"-1\","
                                   "\n\t\t\t\"meta\": ["
                                   "\n\t\t\t\t{ \"k\": \"v\" }"
                                   "\n\t\t\t]"
                                   "\n\t\t}" +
                                   kUiClose},
                    LayoutCase{"indexed_entry_bargraph_and_sound",
                               [](UI& ui) {
                                   ui.declare(&gZone, "k", "v");
                                   // With all optional parts present the order is address, index,
                                   // meta, then the numbers. The index is 0 here and must still be
                                   // written.
                                   ui.addHorizontalSlider("s", &gZone, 1, 0, 2, 1);
                                   // The slider has used up the declaration, so the index is
                                   // followed directly by the range.
                                   ui.addVerticalBargraph("g", &gZone, 0, 1);
                                   // For a sound item the index is the last key, as neither
                                   // metadata nor numbers follow.
                                   ui.addSoundfile("snd", "u", nullptr);
                               },
                               kPaths,
                               kUiOpen +
                                   "\n\t\t{"
                                   "\n\t\t\t\"type\": \"hslider\","
                                   "\n\t\t\t\"label\": \"s\","
                                   "\n\t\t\t\"address\": \"/s\","
                                   "\n\t\t\t\"index\": \"0\","
                                   "\n\t\t\t\"meta\": ["
                                   "\n\t\t\t\t{ \"k\": \"v\" }"
                                   "\n\t\t\t],"
                                   "\n\t\t\t\"init\": \"1\","
                                   "\n\t\t\t\"min\": \"0\","
                                   "\n\t\t\t\"max\": \"2\","
                                   "\n\t\t\t\"step\": \"1\""
                                   "\n\t\t},"
                                   "\n\t\t{"
                                   "\n\t\t\t\"type\": \"vbargraph\","
                                   "\n\t\t\t\"label\": \"g\","
                                   "\n\t\t\t\"address\": \"/g\","
                                   "\n\t\t\t\"index\": \"7\","
                                   "\n\t\t\t\"min\": \"0\","
                                   "\n\t\t\t\"max\": \"1\""
                                   "\n\t\t},"
                                   "\n\t\t{"
                                   "\n\t\t\t\"type\": \"soundfile\","
                                   "\n\t\t\t\"label\": \"snd\","
                                   "\n\t\t\t\"url\": \"u\","
                                   "\n\t\t\t\"address\": \"/snd\","
                                   "\n\t\t\t\"index\": \"12\""
                                   "\n\t\t}" +
                                   kUiClose}),
    [](const testing::TestParamInfo<LayoutCase>& c) { return std::string(c.param.name); });

// ---- top-level keys

TEST(JSONUI, FirstNameAndFilenameWinAndEveryEntryIsKept) {
    JSONUI writer(2, 3);
    writer.declare("name", "first");
    writer.declare("filename", "f.dsp");
    // The top-level "name" is already set to "first", so this one appears only in "meta", where
    // all three declarations are kept in order.
    writer.declare("name", "second");
    // With no group or control visited the "ui" array is still written, just empty, as the last
    // key.
    EXPECT_EQ(writer.JSON(false), "{"
                                  "\n\t\"name\": \"first\","
                                  "\n\t\"filename\": \"f.dsp\","
                                  "\n\t\"inputs\": \"2\","
                                  "\n\t\"outputs\": \"3\","
                                  "\n\t\"meta\": [ "
                                  "\n\t\t{ \"name\": \"first\" },"
                                  "\n\t\t{ \"filename\": \"f.dsp\" },"
                                  "\n\t\t{ \"name\": \"second\" }"
                                  "\n\t],"
                                  "\n\t\"ui\": ["
                                  "\n\t]"
                                  "\n}");
}

TEST(JSONUI, DefaultWriterHasMinusOneChannels) {
    JSONUI writer;
    // The counts of -1 mean that none were given. They are written like any other number, not left
    // out.
    EXPECT_EQ(writer.JSON(false), "{"
                                  "\n\t\"name\": \"\","
                                  "\n\t\"filename\": \"\","
                                  "\n\t\"inputs\": \"-1\","
                                  "\n\t\"outputs\": \"-1\","
                                  "\n\t\"ui\": ["
                                  "\n\t]"
                                  "\n}");
}

TEST(JSONUI, InitWritesEveryTopLevelKeyInOrderAndANameGivenThereWins) {
    JSONUI writer;
    // The argument order is not the order of the keys: the sha and code texts are passed before
    // the version, but are written after "size". The channel counts come after all the other
    // header keys.
    writer.init("n", "f", 1, 2, "sha", "code", "1.0", "-vec", {"a.lib", "b.lib"}, {"/usr/x"}, "42", {});
    // A non-empty name from init already holds the top-level key, so this declaration only adds a
    // "meta" entry.
    writer.declare("name", "other");
    EXPECT_EQ(writer.JSON(false), "{"
                                  "\n\t\"name\": \"n\","
                                  "\n\t\"filename\": \"f\","
                                  "\n\t\"version\": \"1.0\","
                                  "\n\t\"compile_options\": \"-vec\","
                                  "\n\t\"library_list\": [\"a.lib\",\"b.lib\"],"
                                  "\n\t\"include_pathnames\": [\"/usr/x\"],"
                                  "\n\t\"size\": \"42\","
                                  "\n\t\"sha_key\": \"sha\","
                                  "\n\t\"code\": \"code\","
                                  "\n\t\"inputs\": \"1\","
                                  "\n\t\"outputs\": \"2\","
                                  "\n\t\"meta\": [ "
                                  "\n\t\t{ \"name\": \"other\" }"
                                  "\n\t],"
                                  "\n\t\"ui\": ["
                                  "\n\t]"
                                  "\n}");
}

// ---- the flat form

TEST(JSONUI, FlatFormGivesApostrophesABackslashAndKeepsEscapedTabs) {
    JSONUI writer(0, 1);
    // The flat form puts a backslash before each apostrophe, in the label and in the address
    // alike. JSON has no such escape, so a strict parser needs these backslashes removed first.
    writer.addButton("It's", &gZone);
    // The tab has become a backslash and a t by the time the text is flattened. Only raw tabs and
    // line feeds are dropped, so the label survives.
    writer.addButton("a\tb", &gZone);
    EXPECT_EQ(writer.JSON(true), "{\"name\": \"\",\"filename\": \"\",\"inputs\": \"0\",\"outputs\": \"1\","
                                 "\"ui\": [ "
                                 "{\"type\": \"button\",\"label\": \"It\\'s\",\"address\": \"/It\\'s\"},"
                                 "{\"type\": \"button\",\"label\": \"a\\tb\",\"address\": \"/a\\tb\"}"
                                 "]}");
}

// ---- the writer after its document

TEST(JSONUI, LaterCallsReturnTheSameDocumentAndIgnoreLaterVisits) {
    JSONUI writer(0, 1);
    writer.declare("name", "tone");
    describeTone(writer);
    // The first call finishes the document, and the rest of the test relies on it being right, so
    // a mismatch stops here.
    ASSERT_EQ(writer.JSON(false), kToneDocument);
    // Asking for the other form afterwards still works: both come from the same finished document,
    // whichever was requested first.
    EXPECT_EQ(writer.JSON(true), kToneFlat);
    // Neither this entry nor the button after it may show up, since the document is already
    // closed. The calls themselves are allowed and do no harm to the stored text.
    writer.declare("name", "late");
    writer.addButton("late", &gZone);
    EXPECT_EQ(writer.JSON(false), kToneDocument);
}

// ---- derived writers

// Every specific operation must reach its generic one through virtual dispatch.
class ShapeRecorder : public JSONUI {
public:
    // One line per generic call, in call order: the kind of operation and the type name it was
    // given.
    std::vector<std::string> shapes;

    void openGenericGroup(const char* label, const char* name) override {
        shapes.push_back(std::string("group ") + name);
        // Passes the call on, so the base class still opens the group as usual after the shape is
        // noted.
        JSONUI::openGenericGroup(label, name);
    }
    // Replaces the base operation entirely, as do the entry and bargraph overrides below, so
    // controls are noted but not written. The first parameter is the label, which isn't needed
    // here.
    void addGenericButton(const char*, const char* name) override {
        shapes.push_back(std::string("button ") + name);
    }
    void addGenericEntry(const char*, const char* name, float, float, float, float) override {
        shapes.push_back(std::string("entry ") + name);
    }
    void addGenericBargraph(const char*, const char* name, float, float) override {
        shapes.push_back(std::string("bargraph ") + name);
    }
};

TEST(JSONUI, SpecificOperationsReachTheOverriddenGenericOnes) {
    ShapeRecorder writer;
    // The groups are never closed, which is fine here because the test reads only shapes and never
    // asks for the document.
    writer.openTabBox("t");
    writer.openHorizontalBox("h");
    writer.openVerticalBox("v");
    writer.addButton("a", &gZone);
    writer.addCheckButton("a", &gZone);
    // Both sliders and the number entry must arrive at addGenericEntry, told apart only by the
    // type name.
    writer.addVerticalSlider("a", &gZone, 0, 0, 1, 1);
    writer.addHorizontalSlider("a", &gZone, 0, 0, 1, 1);
    writer.addNumEntry("a", &gZone, 0, 0, 1, 1);
    writer.addHorizontalBargraph("a", &gZone, 0, 1);
    writer.addVerticalBargraph("a", &gZone, 0, 1);
    // Ten calls must give ten shapes in the same order. A specific operation that wrote its text
    // directly, without going through the virtual generic one, would leave a gap in this list.
    EXPECT_EQ(writer.shapes,
              (std::vector<std::string>{"group tgroup", "group hgroup", "group vgroup", "button button",
                                        "button checkbox", "entry vslider", "entry hslider", "entry nentry",
                                        "bargraph hbargraph", "bargraph vbargraph"}));
}

} // namespace
