/*
 * Checks the ring buffer from a single thread: sizes, partial transfers, wrapping at the end of
 * the storage, in-place regions, and resets. A ring of a given size holds one byte less, which is
 * why 15 and 63 turn up for rings of 16 and 64. Several tests first write and read the same number
 * of bytes, which leaves the ring empty but moves both indices to a chosen position, so that the
 * next transfer has to wrap. Contents are counting sequences from bytes(), compared as whole
 * vectors.
 */
#include "sync/ringbuffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <numeric>
#include <ostream>
#include <string>
#include <vector>

namespace {

struct RingDeleter {
    void operator()(ringbuffer_t* rb) const { ringbuffer_free(rb); }
};
using Ring = std::unique_ptr<ringbuffer_t, RingDeleter>;

// EXPECT is used because googletest's ASSERT macros need a function that returns void. A failed
// creation is recorded here and the null ring is still returned, so a caller that must stop has to
// assert for itself.
Ring makeRing(std::uint64_t requested) {
    Ring rb(ringbuffer_create(requested));
    EXPECT_NE(rb, nullptr);
    return rb;
}

// count bytes counting up from `first`, so that order and position both show in a comparison.
std::vector<char> bytes(std::uint64_t count, int first = 1) {
    std::vector<char> out(count);
    std::iota(out.begin(), out.end(), static_cast<char>(first));
    return out;
}

std::uint64_t write(ringbuffer_t* rb, const std::vector<char>& data) {
    return ringbuffer_write(rb, data.data(), data.size());
}

std::vector<char> read(ringbuffer_t* rb, std::uint64_t count) {
    std::vector<char> out(count);
    // Shrinks to the count really read, so comparing the result with an expected vector checks the
    // length as well as the bytes.
    out.resize(ringbuffer_read(rb, out.data(), count));
    return out;
}

struct SizeCase {
    std::uint64_t requested;
    std::uint64_t size;
};

// googletest finds this by argument-dependent lookup and prints the requested size when a case
// fails.
void PrintTo(const SizeCase& c, std::ostream* os) {
    *os << c.requested;
}

class RingbufferCreate : public testing::TestWithParam<SizeCase> {};

TEST_P(RingbufferCreate, RoundsUpToAPowerOfTwoAndKeepsOneByteFree) {
    const Ring rb = makeRing(GetParam().requested);
    ASSERT_NE(rb, nullptr);
    EXPECT_EQ(rb->size, GetParam().size);
    EXPECT_EQ(rb->size_mask, GetParam().size - 1);
    EXPECT_EQ(rb->locked, 0);
    EXPECT_EQ(ringbuffer_read_space(rb.get()), 0u);
    // A request of 8193 gives a size of 16384 and a mask of 16383, with 16383 bytes to write.
    EXPECT_EQ(ringbuffer_write_space(rb.get()), GetParam().size - 1);
}

// Requests 0 and 1 both give 2, the smallest size that can hold a byte with one kept free. An
// exact power such as 8192 stays as it is, while one byte more doubles it.
INSTANTIATE_TEST_SUITE_P(Sizes, RingbufferCreate,
                         testing::Values(SizeCase{0, 2}, SizeCase{1, 2}, SizeCase{2, 2}, SizeCase{3, 4},
                                         SizeCase{8192, 8192}, SizeCase{8193, 16384}));

TEST(Ringbuffer, CreateRefusesRequestsAboveTwoToThe31) {
    EXPECT_EQ(ringbuffer_create(kRingbufferMaxRequest + 1), nullptr);
    EXPECT_EQ(ringbuffer_create(UINT64_MAX), nullptr); // would never end a search for the power
}

TEST(Ringbuffer, WritesUpToTheFreeSpaceAndNoMore) {
    const Ring rb = makeRing(8192);
    EXPECT_EQ(write(rb.get(), bytes(8191)), 8191u);
    EXPECT_EQ(ringbuffer_write_space(rb.get()), 0u);
    EXPECT_EQ(write(rb.get(), bytes(1)), 0u);

    const Ring small = makeRing(16);
    // A write that is too long is cut, not refused: the first 15 of the 20 bytes go in, and the
    // read below gets just those.
    EXPECT_EQ(write(small.get(), bytes(20)), 15u);
    EXPECT_EQ(read(small.get(), 20), bytes(15));
}

TEST(Ringbuffer, WriteAndReadAcrossTheEndKeepTheOrder) {
    const Ring rb = makeRing(16);
    ASSERT_EQ(write(rb.get(), bytes(11, 100)), 11u);
    ASSERT_EQ(read(rb.get(), 11), bytes(11, 100));
    // Index 11: 5 bytes reach the end, the other 7 start at position 0.
    const std::vector<char> data = bytes(12);
    EXPECT_EQ(write(rb.get(), data), 12u);
    // The index wraps with the mask: 11 + 12 = 23, and 23 & 15 = 7. The first 5 values lie at
    // positions 11 to 15, so the storage begins with the sixth.
    EXPECT_EQ(rb->write_index.load(), 7u);
    EXPECT_TRUE(std::equal(data.begin() + 5, data.end(), rb->buffer));
    EXPECT_EQ(ringbuffer_read_space(rb.get()), 12u);
    // 15 usable bytes less the 12 held leaves 3.
    EXPECT_EQ(ringbuffer_write_space(rb.get()), 3u);
    EXPECT_EQ(read(rb.get(), 12), data);
    EXPECT_EQ(ringbuffer_read_space(rb.get()), 0u);
}

TEST(Ringbuffer, PeekLeavesTheBytesForTheNextRead) {
    const Ring rb = makeRing(16);
    write(rb.get(), bytes(13));
    read(rb.get(), 13);
    write(rb.get(), bytes(9)); // wraps after 3 bytes

    std::vector<char> first(9);
    std::vector<char> second(9);
    EXPECT_EQ(ringbuffer_peek(rb.get(), first.data(), 20), 9u);
    // A second peek must return the same 9 bytes; had the first one moved the read index, nothing
    // would be left to see.
    EXPECT_EQ(ringbuffer_peek(rb.get(), second.data(), 20), 9u);
    EXPECT_EQ(first, bytes(9));
    EXPECT_EQ(second, bytes(9));
    EXPECT_EQ(read(rb.get(), 20), bytes(9));
    EXPECT_EQ(read(rb.get(), 20), std::vector<char>{});
    std::vector<char> none(1);
    EXPECT_EQ(ringbuffer_peek(rb.get(), none.data(), 1), 0u);
}

TEST(Ringbuffer, VectorsOfAnEmptyRing) {
    const Ring rb = makeRing(16);
    // Leaves both indices at 10 with nothing stored, so the free space is split by the end of the
    // storage.
    write(rb.get(), bytes(10));
    read(rb.get(), 10);
    ringbuffer_data_t vec[2];
    ringbuffer_get_read_vector(rb.get(), vec);
    EXPECT_EQ(vec[0].length, 0u);
    EXPECT_EQ(vec[1].length, 0u);

    // All 15 free bytes: 6 up to the end, then 9 from the start.
    ringbuffer_get_write_vector(rb.get(), vec);
    EXPECT_EQ(vec[0].data, rb->buffer + 10);
    EXPECT_EQ(vec[0].length, 6u);
    EXPECT_EQ(vec[1].data, rb->buffer);
    // 15 free bytes less the 6 before the end leaves 9, at positions 0 to 8. Position 9, just
    // behind the read index, is the byte kept free.
    EXPECT_EQ(vec[1].length, 9u);
}

// The writer fills both regions in place, the reader drains them in place, each then advancing.
TEST(Ringbuffer, InPlaceWorkThroughVectorsAndAdvances) {
    const Ring rb = makeRing(16);
    // Moves both indices to 12, so that 10 bytes split into 4 before the end and 6 from the start.
    write(rb.get(), bytes(12));
    read(rb.get(), 12);

    const std::vector<char> data = bytes(10, 40);
    ringbuffer_data_t vec[2];
    ringbuffer_get_write_vector(rb.get(), vec);
    ASSERT_EQ(vec[0].length, 4u);
    std::copy_n(data.begin(), 4, vec[0].data);
    std::copy_n(data.begin() + 4, 6, vec[1].data);
    // Filling the regions does not make the bytes readable; the read vector below shows them only
    // after this advance.
    ringbuffer_write_advance(rb.get(), 10);

    ringbuffer_get_read_vector(rb.get(), vec);
    ASSERT_EQ(vec[0].length, 4u);
    ASSERT_EQ(vec[1].length, 6u);
    std::vector<char> got(vec[0].data, vec[0].data + vec[0].length);
    got.insert(got.end(), vec[1].data, vec[1].data + vec[1].length);
    EXPECT_EQ(got, data);
    ringbuffer_read_advance(rb.get(), 10);
    EXPECT_EQ(ringbuffer_read_space(rb.get()), 0u);
    // 12 + 10 = 22, which wraps to 6 in a ring of 16.
    EXPECT_EQ(rb->read_index.load(), 6u);
}

// Each side remembers where it last saw the other side's index; whatever moved the indices since
// (a reset, an advance by a count taken elsewhere, in-place work), a read returns exactly the bytes
// written after it and a write fills exactly the space left.
TEST(Ringbuffer, ReadsAndWritesSeeTheOtherSideAfterResetsAndAdvances) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*moveIndices)(ringbuffer_t*);
    };
    const Case cases[] = {
        {"reset", [](ringbuffer_t* rb) { ringbuffer_reset(rb); }},
        {"reset_size", [](ringbuffer_t* rb) { ringbuffer_reset_size(rb, 64); }},
        {"read_advance by the read space",
         [](ringbuffer_t* rb) { ringbuffer_read_advance(rb, ringbuffer_read_space(rb)); }},
        {"write_advance into the write vector",
         [](ringbuffer_t* rb) {
             ringbuffer_data_t vec[2];
             ringbuffer_get_write_vector(rb, vec);
             // With 63 written and 40 read, 40 bytes are free, so 5 fit. Their contents don't
             // matter: the next line skips them together with the 23 still unread.
             ringbuffer_write_advance(rb, 5);
             ringbuffer_read_advance(rb, ringbuffer_read_space(rb));
         }},
    };
    for (const Case& c : cases) {
        Ring rb = makeRing(64);
        std::vector<char> out(64);
        // Both sides have looked at each other: the writer filled the ring, the reader took part.
        ASSERT_EQ(ringbuffer_write(rb.get(), bytes(63).data(), 63), 63u);
        ASSERT_EQ(ringbuffer_read(rb.get(), out.data(), 40), 40u);
        c.moveIndices(rb.get());
        // Each case has to leave the ring empty, since the counts below start from that.
        ASSERT_EQ(ringbuffer_read_space(rb.get()), 0u) << c.what;
        // A reader that trusted its remembered write index would hand out old bytes here.
        EXPECT_EQ(ringbuffer_read(rb.get(), out.data(), 64), 0u) << c.what;
        EXPECT_EQ(ringbuffer_write(rb.get(), bytes(10, 7).data(), 10), 10u) << c.what;
        EXPECT_EQ(ringbuffer_read(rb.get(), out.data(), 64), 10u) << c.what;
        EXPECT_EQ(std::vector<char>(out.begin(), out.begin() + 10), bytes(10, 7)) << c.what;
        // The read above emptied the ring again, so 63 of the 64 bytes must fit, wherever the
        // indices now stand.
        EXPECT_EQ(ringbuffer_write(rb.get(), bytes(64).data(), 64), 63u) << c.what << ": the whole space";
    }
}

TEST(Ringbuffer, ResetEmptiesAndZeroesTheStorage) {
    const Ring rb = makeRing(16);
    // The values 1 to 15 are all non-zero, so finding 16 zeros below proves that the storage was
    // cleared and not just the indices moved.
    write(rb.get(), bytes(15));
    read(rb.get(), 4);
    ringbuffer_reset(rb.get());
    EXPECT_EQ(ringbuffer_read_space(rb.get()), 0u);
    EXPECT_EQ(ringbuffer_write_space(rb.get()), 15u);
    EXPECT_EQ(std::count(rb->buffer, rb->buffer + 16, 0), 16);
}

TEST(Ringbuffer, MlockOnlySetsTheFlag) {
    const Ring rb = makeRing(16);
    EXPECT_EQ(ringbuffer_mlock(rb.get()), 0);
    EXPECT_EQ(rb->locked, 1);
}

// A size that is refused leaves the ring as it was, with its 5 bytes still readable; an accepted
// one drops them, even when it equals the current size.
struct ResetSizeCase {
    const char* name;
    std::uint64_t newSize;
    std::uint64_t size; // afterwards
    bool emptied;
};

void PrintTo(const ResetSizeCase& c, std::ostream* os) {
    *os << c.name;
}

class RingbufferResetSize : public testing::TestWithParam<ResetSizeCase> {};

// The ring was created with 64 bytes and holds 5.
TEST_P(RingbufferResetSize, TakesOnlyPowersOfTwoWithinTheStorage) {
    const ResetSizeCase& c = GetParam();
    const Ring rb = makeRing(64);
    write(rb.get(), bytes(5));
    ringbuffer_reset_size(rb.get(), c.newSize);
    EXPECT_EQ(rb->size, c.size);
    EXPECT_EQ(rb->size_mask, c.size - 1);
    EXPECT_EQ(ringbuffer_read_space(rb.get()), c.emptied ? 0u : 5u);
    // Shrinking to 8 leaves 7 free bytes; a refused size leaves 64 - 1 - 5 = 58.
    EXPECT_EQ(ringbuffer_write_space(rb.get()), c.size - 1 - (c.emptied ? 0 : 5));
}

// 48 fails for not being a power of two, while 128 is one but exceeds the 64 bytes reserved at
// creation.
INSTANTIATE_TEST_SUITE_P(
    Sizes, RingbufferResetSize,
    testing::Values(ResetSizeCase{"smaller", 8, 8, true}, ResetSizeCase{"same", 64, 64, true},
                    ResetSizeCase{"not_a_power", 48, 64, false}, ResetSizeCase{"zero", 0, 64, false},
                    ResetSizeCase{"larger_than_storage", 128, 64, false}),
    [](const testing::TestParamInfo<ResetSizeCase>& c) { return std::string(c.param.name); });

TEST(Ringbuffer, ResetSizeCanGrowBackToTheStorageReservedAtCreation) {
    const Ring rb = makeRing(64);
    ringbuffer_reset_size(rb.get(), 4);
    // At size 4 only 3 of the 10 bytes fit. Growing back discards them, so the last read starts
    // with the new data.
    EXPECT_EQ(write(rb.get(), bytes(10)), 3u);
    ringbuffer_reset_size(rb.get(), 64);
    EXPECT_EQ(rb->size, 64u);
    EXPECT_EQ(write(rb.get(), bytes(70)), 63u);
    EXPECT_EQ(read(rb.get(), 70), bytes(63));
}

} // namespace
