// A client name as the OSC addresses carry it: what OSC reads as a pattern or a separator, and what
// is not UTF-8, never reaches a receiver as such.
#include "osc/OscAddress.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct NameCase {
    const char* what;
    std::string name;
    std::string part;
};

void PrintTo(const NameCase& c, std::ostream* os) {
    *os << c.what;
}

class OscAddressPart : public testing::TestWithParam<NameCase> {};

TEST_P(OscAddressPart, ReplacesWhatOscGivesMeaningAndInvalidUtf8) {
    EXPECT_EQ(oscAddressPart(GetParam().name), GetParam().part);
}

INSTANTIATE_TEST_SUITE_P(
    Names, OscAddressPart,
    testing::Values(NameCase{"Plain", "peakwatch", "peakwatch"},
                    NameCase{"EveryMeaningfulCharacter", "a b#*?[x]{y}/z,w", "a_b____x__y__z_w"},
                    NameCase{"KeepsOtherPunctuation", "dome-64_A.1", "dome-64_A.1"},
                    NameCase{"KeepsUtf8", "Kuppel\xc3\xa4\xe2\x82\xac\xf0\x9f\x94\x8a",
                             "Kuppel\xc3\xa4\xe2\x82\xac\xf0\x9f\x94\x8a"},
                    NameCase{"StrayContinuation",
                             "a\x80"
                             "b",
                             "a_b"},
                    NameCase{"Latin1Byte", "K\xe4ppel", "K_ppel"},
                    NameCase{"TruncatedAtTheEnd", "ab\xe2\x82", "ab__"},
                    NameCase{"Overlong", "\xc0\xaf", "__"}, NameCase{"Surrogate", "\xed\xa0\x80", "___"},
                    NameCase{"BeyondUnicode", "\xf4\x90\x80\x80", "____"}, NameCase{"Empty", "", ""}),
    [](const testing::TestParamInfo<NameCase>& c) { return std::string(c.param.what); });

} // namespace
