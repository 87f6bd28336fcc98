/*
 * Exercises low-level text readers that take a cursor by reference and move it past what they
 * read, together with the error report, the text-to-float conversion and the whole-file read. Most
 * suites are tables: a row holds the input, the expected result and output, and the text the
 * cursor must show afterwards, and one test body runs for each row. Output variables there mostly
 * start from a sentinel ("untouched", 99, "kept"), so a reader that writes to its output when it
 * fails is caught. The file tests build real files in a temporary folder that the fixture makes
 * before each test and removes after it.
 */
#include "json/ReadingPrimitives.h"

#include "FifoWithoutWriter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// What a reader did with one text: its result, what it read, and the text it left unread.
struct StringCase {
    const char* text;
    bool ok;
    std::string value; // the output text after the call; "untouched" when the reader failed
    // Leading blanks stay consumed even on failure: "  'single'" given to the double-quote reader
    // leaves "'single'".
    const char* rest;
};

// GoogleTest prints a failing row through this operator and finds it by argument-dependent lookup,
// so it must stay in the namespace of the type.
std::ostream& operator<<(std::ostream& out, const StringCase& c) {
    return out << '[' << c.text << ']';
}

class DQString : public testing::TestWithParam<StringCase> {};

TEST_P(DQString, ReadsEscapesAndStopsAtTheClosingQuote) {
    const StringCase& c = GetParam();
    // The reader moves this copy, so the row itself still holds the start of the text.
    const char* p = c.text;
    std::string value = "untouched";
    EXPECT_EQ(parseDQString(p, value), c.ok);
    EXPECT_EQ(value, c.value);
    EXPECT_STREQ(p, c.rest);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DQString,
    testing::Values(StringCase{R"(  "plain text" rest)", true, "plain text", " rest"},
                    StringCase{R"("")", true, "", ""}, StringCase{R"("a\"b" x)", true, "a\"b", " x"},
                    StringCase{R"("\\\/\b\f\n\r\t")", true, "\\/\b\f\n\r\t", ""},
                    StringCase{R"("caf\u00e9 \u00E9")", true, "caf\xC3\xA9 \xC3\xA9", ""},
                    StringCase{R"("\u20ac")", true, "\xE2\x82\xAC", ""},
                    StringCase{R"("\ud83d\ude00!")", true, "\xF0\x9F\x98\x80!", ""},
                    // Unpaired surrogates cannot be UTF-8: each becomes the replacement character.
                    StringCase{R"("\ud83dx\ude00")", true, "\xEF\xBF\xBDx\xEF\xBF\xBD", ""},
                    StringCase{R"("\ud83d\u0041")", true,
                               "\xEF\xBF\xBD"
                               "A",
                               ""},
                    // A NUL would cut the label where it is handed on as a C string: it is
                    // replaced, and the text stays whole.
                    StringCase{R"("a\u0000b")", true,
                               "a\xEF\xBF\xBD"
                               "b",
                               ""},
                    // A backslash that starts no escape is an ordinary character.
                    StringCase{R"("a\qb" x)", true, "a\\qb", " x"},
                    StringCase{R"("\u12" x)", true, "\\u12", " x"},
                    StringCase{R"("\u12\"" x)", true, "\\u12\"", " x"},
                    StringCase{"\"raw \xC3\xA9\ttab\"", true, "raw \xC3\xA9\ttab", ""},
                    StringCase{"  'single'", false, "untouched", "'single'"},
                    StringCase{"  \"never closed", false, "untouched", "\"never closed"},
                    StringCase{R"( "ends in a backslash\)", false, "untouched", R"("ends in a backslash\)"},
                    StringCase{R"("escaped quote at the end\")", false, "untouched",
                               R"("escaped quote at the end\")"}));

class SQString : public testing::TestWithParam<StringCase> {};

TEST_P(SQString, TakesEveryCharacterAsItIs) {
    const StringCase& c = GetParam();
    const char* p = c.text;
    std::string value = "untouched";
    EXPECT_EQ(parseSQString(p, value), c.ok);
    EXPECT_EQ(value, c.value);
    EXPECT_STREQ(p, c.rest);
}

INSTANTIATE_TEST_SUITE_P(Cases, SQString,
                         testing::Values(StringCase{" 'sound.wav';", true, "sound.wav", ";"},
                                         StringCase{R"('a\'b')", true, "a\\", "b'"},
                                         StringCase{R"('\n\u0041')", true, R"(\n\u0041)", ""},
                                         StringCase{R"( "double")", false, "untouched", R"("double")"},
                                         StringCase{"'open", false, "untouched", "'open"}));

struct NumberCase {
    const char* text;
    bool ok;
    double value; // 99 when the reader must leave it unchanged
    const char* rest;
};

std::ostream& operator<<(std::ostream& out, const NumberCase& c) {
    return out << '[' << c.text << ']';
}

class Double : public testing::TestWithParam<NumberCase> {};

// Exponents are not part of this grammar: "12e3" gives 12 and leaves "e3" for the caller.
TEST_P(Double, ReadsSignDigitsAndFractionOnly) {
    const NumberCase& c = GetParam();
    const char* p = c.text;
    double value = 99;
    EXPECT_EQ(parseDouble(p, value), c.ok);
    EXPECT_DOUBLE_EQ(value, c.value);
    EXPECT_STREQ(p, c.rest);
}

// One digit on either side of the point is enough, so "-.5" and "7." both read, while "-." has
// none and fails. The sign must touch the number: "  - 5" fails with the cursor back on the sign,
// past the blanks, and the value still 99.
INSTANTIATE_TEST_SUITE_P(
    Cases, Double,
    testing::Values(NumberCase{"-.5", true, -0.5, ""}, NumberCase{"  +440,", true, 440, ","},
                    NumberCase{"12e3", true, 12, "e3"}, NumberCase{"7.", true, 7, ""},
                    NumberCase{"-70.25x", true, -70.25, "x"}, NumberCase{"0.0800", true, 0.08, ""},
                    NumberCase{"  - 5", false, 99, "- 5"}, NumberCase{"-.", false, 99, "-."},
                    NumberCase{"+-1", false, 99, "+-1"}, NumberCase{" abc", false, 99, "abc"},
                    NumberCase{"", false, 99, ""}));

// 400 nines exceed the largest double, about 1.8e308. The reader must still succeed and consume
// every digit; the lower bound of 1e300 also accepts infinity.
TEST(Double, HundredsOfDigitsOverflowWithoutHarm) {
    const std::string digits(400, '9');
    const char* p = digits.c_str();
    double value = 0;
    EXPECT_TRUE(parseDouble(p, value));
    EXPECT_EQ(*p, '\0');
    EXPECT_GT(value, 1e300);
}

struct MenuCase {
    const char* text;
    bool ok;
    std::vector<std::string> names; // {"kept"} when the list must be unchanged
    const char* rest;               // the text left unread; null when the position must be restored
};

std::ostream& operator<<(std::ostream& out, const MenuCase& c) {
    return out << '[' << c.text << ']';
}

class MenuList2 : public testing::TestWithParam<MenuCase> {};

TEST_P(MenuList2, ReadsBracedNamesOrReportsTheWholeText) {
    const MenuCase& c = GetParam();
    const char* p = c.text;
    // Success replaces the list rather than adding to it, since no successful row expects "kept";
    // failure must leave it as it is.
    std::vector<std::string> names = {"kept"};
    // The capture has to be closed by GetCapturedStderr before another one starts, which is why
    // the report is fetched right after the call.
    testing::internal::CaptureStderr();
    EXPECT_EQ(parseMenuList2(p, names, true), c.ok);
    const std::string report = testing::internal::GetCapturedStderr();
    EXPECT_EQ(names, c.names);
    // A failed list gives back everything it had consumed, so a caller can try another reading of
    // the same text.
    EXPECT_STREQ(p, c.rest == nullptr ? c.text : c.rest);
    EXPECT_EQ(report, c.ok ? "" : "parseMenuList2 : (" + std::string(c.text) + ") is not a valid list !\n");
}

// Semicolons only separate names: {'a';} is refused for the missing name after the last one, and
// {'a' 'b'} for the missing semicolon. A list needs at least one name, so {} and { } fail too.
INSTANTIATE_TEST_SUITE_P(
    Cases, MenuList2,
    testing::Values(MenuCase{" { 'a.wav' ; 'b.flac' } tail", true, {"a.wav", "b.flac"}, " tail"},
                    MenuCase{"{'one'}", true, {"one"}, ""}, MenuCase{"{'a\\b'}", true, {"a\\b"}, ""},
                    MenuCase{"{}", false, {"kept"}, nullptr}, MenuCase{"{ }", false, {"kept"}, nullptr},
                    MenuCase{"'a.wav'", false, {"kept"}, nullptr},
                    MenuCase{"{'a';}", false, {"kept"}, nullptr},
                    MenuCase{"{'a' 'b'}", false, {"kept"}, nullptr},
                    MenuCase{"{'a';'b'", false, {"kept"}, nullptr}, MenuCase{"{'a", false, {"kept"}, nullptr},
                    MenuCase{"", false, {"kept"}, nullptr}));

// With false as the last argument the same refusal writes nothing to stderr.
TEST(MenuList2, QuietWithoutReport) {
    const char* p = "{}";
    std::vector<std::string> names;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(parseMenuList2(p, names, false));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(MenuList, ReadsNamesWithValuesOrNothing) {
    const char* p = "{ 'low' : 1 ; 'high':-2.5 }";
    std::vector<std::string> names;
    std::vector<double> values;
    ASSERT_TRUE(parseMenuList(p, names, values));
    EXPECT_EQ(names, (std::vector<std::string>{"low", "high"}));
    EXPECT_EQ(values, (std::vector<double>{1, -2.5}));
    EXPECT_EQ(*p, '\0');

    // The vectors still hold the two entries from the successful read above, so a size of 2 shows
    // that a failed read adds nothing, even where it had already read 'low' and 1.
    for (const char* bad : {"{'low':1;'high'}", "{'low':}", "{}", "{'low':1;}"}) {
        const char* q = bad;
        EXPECT_FALSE(parseMenuList(q, names, values)) << bad;
        // Compares the pointers, not the characters: the cursor must be back at the very address
        // it started from.
        EXPECT_EQ(q, bad);
        EXPECT_EQ(names.size(), 2u) << bad;
    }
}

struct ListCase {
    const char* text;
    bool ok;
    std::vector<std::string> list;
    const char* rest;
};

std::ostream& operator<<(std::ostream& out, const ListCase& c) {
    return out << '[' << c.text << ']';
}

class List : public testing::TestWithParam<ListCase> {};

// Unlike the menu readers, this one fills the caller's list as it goes, so items read before a
// failure stay in it: ["a", 1] fails and still leaves "a".
TEST_P(List, AppendsEachStringAsItIsRead) {
    const ListCase& c = GetParam();
    const char* p = c.text;
    std::vector<std::string> list;
    EXPECT_EQ(parseList(p, list), c.ok);
    EXPECT_EQ(list, c.list);
    EXPECT_STREQ(p, c.rest);
}

// Where the cursor ends after a failure depends on the fault. A missing item after a comma puts it
// back at the start of the text, as in ["a",], but a missing comma leaves it on the unexpected
// text, as in ["a" "b"], which stops at "b"].
INSTANTIATE_TEST_SUITE_P(Cases, List,
                         testing::Values(ListCase{R"( [ "a" , "b\"c" ] ,)", true, {"a", "b\"c"}, " ,"},
                                         ListCase{R"( [])", false, {}, R"( [])"},
                                         ListCase{R"(["a",])", false, {"a"}, R"(["a",])"},
                                         ListCase{R"(["a", 1])", false, {"a"}, R"(["a", 1])"},
                                         ListCase{R"(["a" "b"])", false, {"a"}, R"("b"])"},
                                         ListCase{R"("a")", false, {}, R"("a")"}));

TEST(Tokens, CharsAndWordsSkipOnlyCLocaleBlanks) {
    // The six blanks of the C locale, all of which must be skipped before the brace is matched.
    const char* p = " \t\n\v\f\r{";
    EXPECT_TRUE(tryChar(p, '{'));
    EXPECT_EQ(*p, '\0');

    // 0xA0 is a blank in some single-byte locales, never here.
    const char* high = "\xA0{";
    EXPECT_FALSE(parseChar(high, '{'));
    EXPECT_EQ(*high, '\xA0');

    // The match is by prefix, with no check for the end of a word: "trueness" matches "true" and
    // leaves "ness".
    const char* word = "  trueness";
    EXPECT_TRUE(parseWord(word, "true"));
    EXPECT_STREQ(word, "ness");
    // A mismatch part of the way through gives back the letters that did match, but not the blanks
    // before them.
    const char* other = "  truth";
    EXPECT_FALSE(parseWord(other, "true"));
    EXPECT_STREQ(other, "truth");
}

// The report returns true and leaves the cursor where it was, so the message can quote the unread
// text.
TEST(Tokens, ParseErrorShowsTheRestAndStays) {
    const char* p = "bad } tail";
    testing::internal::CaptureStderr();
    EXPECT_TRUE(parseError(p, "expected a string"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Parse error : expected a string here : bad } tail\n");
    EXPECT_STREQ(p, "bad } tail");
}

// Exponents count here, unlike in parseDouble. Reading stops at the first character that cannot
// continue the number, so "440Hz" gives 440 and "0,5" gives 0; text without a number gives 0 as
// well.
TEST(STR2REAL, ConvertsLikeStrtodInTheCLocale) {
    const std::vector<std::pair<std::string, float>> cases = {
        {"0.5", 0.5f},  {"  -70", -70.0f}, {"1e-05", 1e-05f}, {"1.23457e+06", 1.23457e+06f},
        {"440Hz", 440}, {"abc", 0.0f},     {"", 0.0f},        {"0,5", 0.0f}};
    for (const auto& [text, value] : cases) {
        EXPECT_FLOAT_EQ(STR2REAL(text), value) << text;
    }
}

class PathToContent : public testing::Test {
protected:
    // The process id keeps test processes that run at the same time out of each other's folders.
    std::filesystem::path fDir =
        std::filesystem::temp_directory_path() / ("reading_primitives_" + std::to_string(::getpid()));
    void SetUp() override { std::filesystem::create_directories(fDir); }
    void TearDown() override { std::filesystem::remove_all(fDir); }
};

TEST_F(PathToContent, ReadsUpToTheFirstNulOrGivesNothing) {
    const std::filesystem::path file = fDir / "with_nul.json";
    {
        // The stream lives in its own block so that it is closed, and its bytes written out,
        // before the file is read back.
        std::ofstream out(file, std::ios::binary);
        // The explicit length carries the NUL into the string: 11 bytes up to the newline, 1 for
        // the NUL and 5 for "after" make 17. Without it the string would end at the NUL.
        out << std::string("{\"a\": \"b\"}\n\0after", 17);
    }
    EXPECT_EQ(pathToContent(file.string()), "{\"a\": \"b\"}\n");

    const std::filesystem::path empty = fDir / "empty.json";
    std::ofstream(empty).close();
    // An empty file, a missing one and a folder all give the same empty string, so a caller cannot
    // tell them apart by the result.
    EXPECT_EQ(pathToContent(empty.string()), "");
    EXPECT_EQ(pathToContent((fDir / "missing.json").string()), "");
    EXPECT_EQ(pathToContent(fDir.string()), "");
}

// Opening a FIFO before checking it waited for a writer for ever.
TEST_F(PathToContent, FifoGivesNothingAtOnce) {
    const FifoWithoutWriter fifo(fDir / "pipe.json");
    // Starts with other text, so that the empty result below proves the read returned and assigned
    // it.
    std::string content = "untouched";
    ASSERT_TRUE(fifo.returnsPromptly([&] { content = pathToContent(fifo.path()); })) << "the opening blocked";
    EXPECT_EQ(content, "");
}

} // namespace
