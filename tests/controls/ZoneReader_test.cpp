/*
 * Checks how a float zone is scaled between two bounds onto whole numbers from 0 to 255, including
 * reversed, empty and infinite ranges and values that are not finite.
 */
#include "controls/ZoneReader.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <string>

namespace {

const float kInf = std::numeric_limits<float>::infinity();
const double kInfD = std::numeric_limits<double>::infinity();

struct ReadCase {
    const char* name;
    double lo, hi;
    float value;
    int expected;
};

void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.name;
}

class ZoneReaderValue : public testing::TestWithParam<ReadCase> {};

TEST_P(ZoneReaderValue, ScalesTheZoneOntoOneByte) {
    float zone = GetParam().value;
    EXPECT_EQ(ZoneReader(&zone, GetParam().lo, GetParam().hi).getValue(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Values, ZoneReaderValue,
    testing::Values(ReadCase{"half", 0, 1, 0.5f, 127}, ReadCase{"almost_one", 0, 1, 0.999f, 254},
                    ReadCase{"one", 0, 1, 1, 255}, ReadCase{"above", 0, 1, 2, 255},
                    ReadCase{"below", 0, 1, -1, 0}, ReadCase{"infinity", 0, 1, kInf, 255},
                    ReadCase{"minus_infinity", 0, 1, -kInf, 0}, ReadCase{"decibels", -70, 10, -30, 127},
                    ReadCase{"reversed_range", 1, 0, 0.25f, 191}, ReadCase{"one_point_range", 3, 3, 100, 127},
                    // NaN passes the clamp; it must not reach the conversion to int.
                    ReadCase{"nan", 0, 1, std::numeric_limits<float>::quiet_NaN(), 0},
                    ReadCase{"infinite_range", -kInfD, kInfD, 0, 0}),
    [](const testing::TestParamInfo<ReadCase>& c) { return std::string(c.param.name); });

// A null zone must not be read; the result is the same 127 as for a value halfway.
TEST(ZoneReader, WithoutAZoneReadsTheMiddle) {
    EXPECT_EQ(ZoneReader(nullptr, 0, 1).getValue(), 127);
}

} // namespace
