#include "processing/BlockSlicer.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace {

// Block lengths up to INT_MAX are cut into whole slices that add up to the block exactly. A slicer
// without channels is enough: what is checked is the slice arithmetic, not the samples.
TEST(BlockSlicer, CutsAnyCountUpToIntMaxIntoSlicesThatAddUpToIt) {
    struct Case {
        int frames;
        int count;
    };
    const std::vector<Case> cases = {
        {4096, 4096}, {4096, 4097},    {4096, INT_MAX},    {4096, INT_MAX - 4095}, {4096, INT_MAX - 1},
        {1, 3},       {1000, INT_MAX}, {INT_MAX, INT_MAX}, {INT_MAX - 1, INT_MAX},
    };
    for (const Case& c : cases) {
        BlockSlicer slicer(0, 0, c.frames);
        std::int64_t total = 0;
        std::int64_t slices = 0;
        slicer.run(c.count, nullptr, nullptr, [&](int frames, float**, float**) {
            if (frames <= 0 || frames > c.frames || total + frames > c.count) {
                throw std::logic_error("a slice outside the block");
            }
            total += frames;
            ++slices;
        });
        EXPECT_EQ(total, c.count) << c.frames << " " << c.count;
        EXPECT_EQ(slices, (static_cast<std::int64_t>(c.count) + c.frames - 1) / c.frames)
            << c.frames << " " << c.count;
    }
}

} // namespace
