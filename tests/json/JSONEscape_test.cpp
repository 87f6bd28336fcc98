/*
 * Runs escapeJSON over a table of texts and compares each result with the exact bytes that belong
 * between the quotes of a JSON string.
 */
#include "json/JSONEscape.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>

namespace {

struct EscapeCase {
    // Becomes the suffix of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    std::string_view text;
    std::string_view escaped;
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// EscapeCase.
void PrintTo(const EscapeCase& c, std::ostream* os) {
    *os << c.name;
}

class EscapeJSON : public testing::TestWithParam<EscapeCase> {};

TEST_P(EscapeJSON, WritesTheContentsOfAJSONString) {
    EXPECT_EQ(escapeJSON(GetParam().text), GetParam().escaped);
}

// The nul_byte row gives its length, 3, because a view made from the bare literal would end at the
// NUL and hold only "a".
INSTANTIATE_TEST_SUITE_P(
    Texts, EscapeJSON,
    testing::Values(EscapeCase{"empty", "", ""},
                    EscapeCase{"plain_text_is_unchanged", "It's a/b {x} [1] <y> 100%",
                               "It's a/b {x} [1] <y> 100%"},
                    EscapeCase{"quotes", "say \"hi\"", "say \\\"hi\\\""},
                    EscapeCase{"backslashes_including_a_last_one", "C:\\dir\\", "C:\\\\dir\\\\"},
                    EscapeCase{"short_escapes", "\b\t\n\f\r", "\\b\\t\\n\\f\\r"},
                    EscapeCase{"other_control_bytes_in_lowercase_hex", "\x01\x0b\x1b\x1f",
                               "\\u0001\\u000b\\u001b\\u001f"},
                    EscapeCase{"nul_byte", std::string_view("a\0b", 3), "a\\u0000b"},
                    EscapeCase{"delete_and_space_are_not_control_bytes", "\x7f \x20", "\x7f \x20"},
                    EscapeCase{"utf8_is_unchanged", "h\xc3\xa9 \xe9\x9f\xb3 \xf0\x9f\x8e\x9b",
                               "h\xc3\xa9 \xe9\x9f\xb3 \xf0\x9f\x8e\x9b"},
                    EscapeCase{"invalid_utf8_bytes_are_unchanged", "\xff\x80\xc3", "\xff\x80\xc3"}),
    [](const testing::TestParamInfo<EscapeCase>& c) { return std::string(c.param.name); });

} // namespace
