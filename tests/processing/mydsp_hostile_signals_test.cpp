// NaN, infinities and subnormals on all 64 inputs, alone and mixed into a signal, on every path the
// meter computes with, with the audio thread's flush-to-zero mode off and on: the levels stay finite
// and where the per-frame recurrence puts them, and every output sample is zero.
#include "audio/FlushDenormals.h"
#include "processing/MeterKernels.h"
#include "processing/mydsp.h"

#include "support/ChannelBuffers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <tuple>

#if defined(__x86_64__) || defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace {

constexpr int kChannels = 64;
constexpr int kFrames = 300;
// The nan_then_loud_block signal turns loud after three blocks, so with fewer than four its loud
// part would never play.
constexpr int kBlocks = 4;
using Limits = std::numeric_limits<float>;
const float kInf = Limits::infinity();
const float kNaN = Limits::quiet_NaN();
// This is 2^-126 - 2^-149, one smallest subnormal below Limits::min(), so the signals cover both
// sides of the boundary.
const float kLargestSubnormal = 0x1.fffffcp-127f;

// Dispatched calls compute(), which is given no path, while the last three force one kernel each
// through computeFast.
enum class Route { Reference, Dispatched, Portable, Sse2, Avx2 };

const char* routeName(Route route) {
    switch (route) {
    case Route::Reference:
        return "reference";
    case Route::Dispatched:
        return "dispatched";
    case Route::Portable:
        return "portable";
    case Route::Sse2:
        return "sse2";
    case Route::Avx2:
        return "avx2";
    }
    return "";
}

// Expects routeRuns to have said yes first, since the kernel routes go straight to their kernel
// from here.
void computeOn(Route route, mydsp& meter, ChannelBuffers& buffers) {
    switch (route) {
    case Route::Reference:
        meter.computeReference(buffers.frames(), buffers.inputs(), buffers.outputs());
        break;
    case Route::Dispatched:
        meter.compute(buffers.frames(), buffers.inputs(), buffers.outputs());
        break;
    case Route::Portable:
        meter.computeFast(buffers.frames(), buffers.inputs(), buffers.outputs(), MeterPath::Portable);
        break;
    case Route::Sse2:
        meter.computeFast(buffers.frames(), buffers.inputs(), buffers.outputs(), MeterPath::Sse2);
        break;
    case Route::Avx2:
        meter.computeFast(buffers.frames(), buffers.inputs(), buffers.outputs(), MeterPath::Avx2);
        break;
    }
}

bool routeRuns(Route route) {
    switch (route) {
    case Route::Portable:
        return meterPathSupported(MeterPath::Portable);
    case Route::Sse2:
        return meterPathSupported(MeterPath::Sse2);
    case Route::Avx2:
        return meterPathSupported(MeterPath::Avx2);
    // The reference loop and the dispatching call need no particular kernel, so they are never
    // skipped.
    default:
        return true;
    }
}

// Channel n's sample at frame i of the whole run.
using Signal = std::function<float(int n, long i)>;

struct SignalCase {
    const char* name;
    Signal sample;
};

// The channel number shifts the phase, so channels peak at different frames; the peak is about -6
// dB.
float tone(int n, long i) {
    return 0.5f * std::sin(0.05f * static_cast<float>(i) + static_cast<float>(n));
}

// Where a signal changes partway, the level before the change matters. After a loud block at 48
// kHz the level falls 0.5 dB per block, so three blocks of NaN must end near -1.5 dB; at rate 1
// the first NaN frame already drops it to the floor.
const SignalCase kSignals[] = {
    {"quiet_nan", [](int, long) { return kNaN; }},
    {"signalling_nan", [](int, long) { return Limits::signaling_NaN(); }},
    {"negative_nan", [](int, long) { return -kNaN; }},
    {"infinity", [](int, long) { return kInf; }},
    {"negative_infinity", [](int, long) { return -kInf; }},
    {"infinities_and_nan_alternating",
     [](int n, long i) {
         // Adding n shifts the pattern by channel: at frame 0 channel 0 gets infinity, channel 1
         // NaN, channel 2 negative infinity and channel 3 zero. Neighbouring channels thus hold
         // different special values at the same moment.
         const float pattern[] = {kInf, kNaN, -kInf, 0.0f};
         return pattern[(i + n) % 4];
     }},
    {"smallest_subnormals",
     [](int n, long i) { return ((i + n) % 2 ? -1.0f : 1.0f) * Limits::denorm_min(); }},
    {"largest_subnormals", [](int n, long i) { return ((i + n) % 2 ? -1.0f : 1.0f) * kLargestSubnormal; }},
    {"smallest_normal", [](int, long) { return Limits::min(); }},
    {"tone_with_nan_every_seventh", [](int n, long i) { return (i + n) % 7 == 0 ? kNaN : tone(n, i); }},
    {"tone_with_an_infinity_in_each_block",
     [](int n, long i) { return i % kFrames == n ? kInf : tone(n, i); }},
    {"loud_block_then_nan", [](int, long i) { return i < kFrames ? 1.0f : kNaN; }},
    {"loud_block_then_subnormals", [](int, long i) { return i < kFrames ? 1.0f : Limits::denorm_min(); }},
    {"nan_then_loud_block", [](int, long i) { return i < 3 * kFrames ? kNaN : 0.25f; }},
};

// The per-frame recurrence in double precision: NaN and anything below the floor count as the
// floor, anything above the cap (infinity too) as the cap.
double recurrence(double previous, float sample, double fallStep) {
    const double magnitude = std::fabs(static_cast<double>(sample));
    const double bounded = magnitude > kMeterFloorMagnitude ? magnitude : kMeterFloorMagnitude; // NaN: floor
    const double level = std::min(20.0 * std::log10(bounded), static_cast<double>(kMeterCapDb));
    return std::max(level, previous - fallStep);
}

// Switches the calling thread's flush-to-zero and denormals-are-zero on as the JACK callback does,
// and puts the register back afterwards.
class FlushMode {
public:
    explicit FlushMode(bool flush) {
#if defined(__x86_64__) || defined(__SSE__)
        // Must come before the mode is switched on, or the destructor would restore the changed
        // mode.
        fSaved = _mm_getcsr();
#endif
        // With false the thread's mode is left as it was found, not actively switched off.
        if (flush) {
            enableFlushDenormals();
        }
    }
    ~FlushMode() {
#if defined(__x86_64__) || defined(__SSE__)
        // Without this, flushing would leak into later tests on the same thread, including those
        // meant to run without it.
        _mm_setcsr(fSaved);
#endif
    }
    // A copy would write the saved register a second time, at the end of its own lifetime.
    FlushMode(const FlushMode&) = delete;
    FlushMode& operator=(const FlushMode&) = delete;

private:
    unsigned fSaved = 0;
};

class MeterHostileSignals : public testing::TestWithParam<std::tuple<Route, bool, int, SignalCase>> {};

TEST_P(MeterHostileSignals, LevelsStayFiniteAndOnTheRecurrenceAndOutputsStayZero) {
    const auto [route, flush, rate, signal] = GetParam();
    if (!routeRuns(route)) {
        GTEST_SKIP() << "this build or processor has no " << routeName(route) << " kernel";
    }
    // Declared before the meter, so init, the expected levels and the kernels all run in this
    // mode, and it is undone even when a failed assertion leaves the test early. Subnormals read
    // as zero in this mode still count as the floor, so the expected levels do not change.
    const FlushMode mode(flush);
    mydsp meter;
    meter.init(rate);
    // The rate is clamped to 1..192000: 48000 gives about 0.00167 dB per frame and 1 gives 80.
    const double fallStep = 80.0 / std::min(192000, std::max(1, rate));
    std::array<double, kChannels> expected{}; // the meter starts at 0 dB
    ChannelBuffers buffers(kChannels, kFrames);
    for (int block = 0; block < kBlocks; ++block) {
        for (int n = 0; n < kChannels; ++n) {
            for (int i = 0; i < kFrames; ++i) {
                const long frame = static_cast<long>(block) * kFrames + i;
                buffers.in[n][i] = signal.sample(n, frame);
                // Carried across blocks like the meter's own state, so an error in one block still
                // shows in the next.
                expected[n] = recurrence(expected[n], buffers.in[n][i], fallStep);
            }
            // NaN is unequal to zero, so any output sample left unwritten fails the check below.
            std::fill(buffers.out[n].begin(), buffers.out[n].end(), kNaN);
        }
        computeOn(route, meter, buffers);
        for (int n = 0; n < kChannels; ++n) {
            const float level = *meter.meterZone(n);
            ASSERT_TRUE(std::isfinite(level)) << "channel " << n << ", block " << block;
            ASSERT_TRUE(std::isfinite(meter.peakState(n)[0]) && std::isfinite(meter.peakState(n)[1]))
                << "channel " << n << ", block " << block;
            // The limits allow no tolerance, unlike the comparison with the recurrence: a level of
            // -70.001 dB fails here though it is within 0.02 dB.
            ASSERT_GE(level, kMeterFloorDb) << "channel " << n << ", block " << block;
            ASSERT_LE(level, kMeterCapDb) << "channel " << n << ", block " << block;
            ASSERT_NEAR(level, expected[n], 0.02) << "channel " << n << ", block " << block;
            for (int i = 0; i < kFrames; ++i) {
                // Negative zero passes too, because it compares equal to zero.
                ASSERT_EQ(buffers.out[n][i], 0.0f)
                    << "channel " << n << ", frame " << i << ", block " << block;
            }
        }
    }
}

// Five routes, two modes, two rates and fourteen signals make 280 tests, fewer of which run where
// a kernel is unsupported.
constexpr Route kRoutes[] = {Route::Reference, Route::Dispatched, Route::Portable, Route::Sse2, Route::Avx2};

// 48 kHz is the common case; at rate 1 the fall is 80 dB per frame, so every gain but the last
// frame's is zero and a NaN meets a zero gain.
INSTANTIATE_TEST_SUITE_P(RoutesModesRatesSignals, MeterHostileSignals,
                         testing::Combine(testing::ValuesIn(kRoutes), testing::Bool(),
                                          testing::Values(48000, 1), testing::ValuesIn(kSignals)),
                         [](const testing::TestParamInfo<MeterHostileSignals::ParamType>& p) {
                             // Gives names such as sse2_flushing_at_1_infinity, or
                             // sse2_at_1_infinity with the mode off; each signal name must be
                             // unique and made of letters, digits and underscores.
                             return std::string(routeName(std::get<0>(p.param))) +
                                    (std::get<1>(p.param) ? "_flushing_" : "_") + "at_" +
                                    std::to_string(std::get<2>(p.param)) + "_" + std::get<3>(p.param).name;
                         });

} // namespace
