/*
 * Checks linear, logarithmic and exponential converters between a control range and a processor
 * range, in both directions. Each case carries a factory instead of a converter, so the test
 * builds its own object and calls it through the common base class. The expected middles are
 * computed from the formulas, apart from the converters.
 */
#include "controls/ExpValueConverter.h"
#include "controls/LinearValueConverter.h"
#include "controls/LogValueConverter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

namespace {

using Factory = std::function<std::unique_ptr<ValueConverter>()>;

template <class Converter>
Factory make(double umin, double umax, double fmin, double fmax) {
    // The bounds are captured by value, because the factory runs long after this call has
    // returned.
    return [=] { return std::make_unique<Converter>(umin, umax, fmin, fmax); };
}

struct ConversionCase {
    const char* name;
    Factory converter;
    bool toProcessor; // ui2morva, else morva2ui
    double in;
    double out;
    // An absolute difference; 0 demands the exact value.
    double tolerance;
};

void PrintTo(const ConversionCase& c, std::ostream* os) {
    *os << c.name;
}

class ValueConverterCase : public testing::TestWithParam<ConversionCase> {};

TEST_P(ValueConverterCase, Converts) {
    const ConversionCase& c = GetParam();
    const std::unique_ptr<ValueConverter> converter = c.converter();
    const double out = c.toProcessor ? converter->ui2morva(c.in) : converter->morva2ui(c.in);
    EXPECT_NEAR(out, c.out, c.tolerance);
}

// Expected in place of 0 at the low end of a logarithmic range that starts at 0, where the
// logarithm has no finite value. Its case scales the tolerance by the same number, since a plain
// 1e-12 would also accept 0.
const double kFloor = 2.2250738585072014e-308;
// Halfway between the logarithms of 20 and 20000 lies the logarithm of the square root of their
// product.
const double kGeometricMean = std::sqrt(20.0 * 20000.0); // 632.4555...
// Halfway between exp(0) = 1 and exp(1) is about 1.859, whose logarithm is about 0.62.
const double kExpMiddle = std::log((1.0 + std::exp(1.0)) / 2.0);

INSTANTIATE_TEST_SUITE_P(
    Conversions, ValueConverterCase,
    testing::Values(
        ConversionCase{"linear_middle", make<LinearValueConverter>(0, 1, 20, 20000), true, 0.5, 10010, 1e-9},
        ConversionCase{"linear_back", make<LinearValueConverter>(0, 1, 20, 20000), false, 10010, 0.5, 1e-12},
        ConversionCase{"linear_clamps", make<LinearValueConverter>(0, 1, 20, 20000), true, 2, 20000, 0},
        ConversionCase{"linear_midi", make<LinearValueConverter>(0, 127, 0, 1), true, 63.5, 0.5, 1e-12},
        ConversionCase{"log_geometric_mean", make<LogValueConverter>(0, 1, 20, 20000), true, 0.5,
                       kGeometricMean, 1e-9},
        ConversionCase{"log_back", make<LogValueConverter>(0, 1, 20, 20000), false, kGeometricMean, 0.5,
                       1e-12},
        ConversionCase{"log_high_end", make<LogValueConverter>(0, 1, 20, 20000), true, 1, 20000, 1e-9},
        ConversionCase{"log_floor", make<LogValueConverter>(0, 1, 0, 100), true, 0, kFloor, kFloor * 1e-12},
        ConversionCase{"log_floor_back", make<LogValueConverter>(0, 1, 0, 100), false, 0, 0, 0},
        ConversionCase{"log_negative_back", make<LogValueConverter>(0, 1, 0, 100), false, -5, 0, 0},
        ConversionCase{"exp_middle", make<ExpValueConverter>(0, 1, 0, 1), true, 0.5, kExpMiddle, 1e-12},
        ConversionCase{"exp_back", make<ExpValueConverter>(0, 1, 0, 1), false, kExpMiddle, 0.5, 1e-12},
        ConversionCase{"exp_low_end", make<ExpValueConverter>(0, 1, 0, 1), true, 0, 0, 1e-15}),
    [](const testing::TestParamInfo<ConversionCase>& c) { return std::string(c.param.name); });

} // namespace
