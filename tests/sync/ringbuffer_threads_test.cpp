// One writer thread and one reader thread moving a known byte sequence through rings of several
// sizes, in chunks of random length, through both the copying and the in-place operations.
#include "sync/ringbuffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

// Bytes per ring: 1 MiB, or 16384 ring-fulls for the smallest rings, where every byte is a hand-over
// between the threads (a ring of 2 holds one byte) and a full MiB takes seconds under the sanitizer.
std::uint64_t totalBytes(std::uint64_t size) {
    return std::min<std::uint64_t>(1 << 20, size << 14);
}

// Its period (251, a prime) does not divide any ring size, so a byte that lands at the wrong place
// or is read twice shows as a wrong value.
char sequenceByte(std::uint64_t position) {
    return static_cast<char>(position % 251);
}

// Spins while the other side is a few instructions away, and lets the machine's other work in when
// it is not: on a shared machine the other thread may not be running at all.
class Idle {
public:
    void wait(bool progressed) {
        fTries = progressed ? 0 : fTries + 1;
        if (fTries >= 64) {
            fTries = 0;
            std::this_thread::yield();
        }
    }

private:
    int fTries = 0;
};

// Alternates, chunk by chunk at random, between ringbuffer_write and the write vector + advance.
// Gives up when the reader has stopped early, which it does at the first wrong byte.
void writeAll(ringbuffer_t* rb, std::uint64_t total, std::uint64_t maxChunk, unsigned seed,
              const std::atomic<bool>& readerDone) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<std::uint64_t> chunkLength(1, maxChunk);
    std::vector<char> chunk(maxChunk);
    std::uint64_t position = 0;
    Idle idle;
    while (position < total && !readerDone.load(std::memory_order_relaxed)) {
        const std::uint64_t want = std::min(chunkLength(random), total - position);
        std::uint64_t done = 0;
        if (random() % 2 == 0) {
            for (std::uint64_t i = 0; i < want; ++i) {
                chunk[i] = sequenceByte(position + i);
            }
            done = ringbuffer_write(rb, chunk.data(), want);
        } else {
            ringbuffer_data_t vec[2];
            ringbuffer_get_write_vector(rb, vec);
            for (const ringbuffer_data_t& region : vec) {
                for (std::uint64_t i = 0; i < region.length && done < want; ++i, ++done) {
                    region.data[i] = sequenceByte(position + done);
                }
            }
            ringbuffer_write_advance(rb, done);
        }
        position += done;
        idle.wait(done != 0);
    }
}

// Alternates between ringbuffer_read, a peek followed by a read, and the read vector + advance;
// returns the position of the first wrong byte, or `total` when every byte came in order.
std::uint64_t readAll(ringbuffer_t* rb, std::uint64_t total, std::uint64_t maxChunk, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<std::uint64_t> chunkLength(1, maxChunk);
    std::vector<char> chunk(maxChunk);
    std::vector<char> peeked(maxChunk);
    std::uint64_t position = 0;
    Idle idle;
    while (position < total) {
        const std::uint64_t want = chunkLength(random);
        std::uint64_t done = 0;
        switch (random() % 3) {
        case 0:
            done = ringbuffer_read(rb, chunk.data(), want);
            break;
        case 1: {
            const std::uint64_t seen = ringbuffer_peek(rb, peeked.data(), want);
            done = ringbuffer_read(rb, chunk.data(), seen);
            // The writer may have added bytes in between, but the peeked ones are still first.
            if (done != seen || !std::equal(peeked.begin(), peeked.begin() + seen, chunk.begin())) {
                return position;
            }
            break;
        }
        default: {
            ringbuffer_data_t vec[2];
            ringbuffer_get_read_vector(rb, vec);
            for (const ringbuffer_data_t& region : vec) {
                const std::uint64_t take = std::min(region.length, want - done);
                std::copy_n(region.data, take, chunk.begin() + done);
                done += take;
            }
            ringbuffer_read_advance(rb, done);
            break;
        }
        }
        for (std::uint64_t i = 0; i < done; ++i) {
            if (chunk[i] != sequenceByte(position + i)) {
                return position + i;
            }
        }
        position += done;
        idle.wait(done != 0);
    }
    return position;
}

class RingbufferThreads : public testing::TestWithParam<std::uint64_t> {};

TEST_P(RingbufferThreads, EveryByteArrivesOnceAndInOrder) {
    const std::uint64_t size = GetParam();
    ringbuffer_t* rb = ringbuffer_create(size);
    ASSERT_NE(rb, nullptr);
    // Chunks up to twice the ring's size, so that some are cut short by the space.
    const std::uint64_t maxChunk = 2 * size;
    const std::uint64_t total = totalBytes(size);
    std::uint64_t reached = 0;
    // Relaxed: it only tells the writer to stop waiting for space; nothing is published through it.
    std::atomic<bool> readerDone{false};
    std::thread reader([&] {
        reached = readAll(rb, total, maxChunk, 7);
        readerDone.store(true, std::memory_order_relaxed);
    });
    std::thread writer([&] { writeAll(rb, total, maxChunk, 11, readerDone); });
    writer.join();
    reader.join();
    EXPECT_EQ(reached, total) << "first wrong byte";
    EXPECT_EQ(ringbuffer_read_space(rb), 0u);
    ringbuffer_free(rb);
}

INSTANTIATE_TEST_SUITE_P(Sizes, RingbufferThreads, testing::Values(2, 16, 1024, 8192, 65536),
                         [](const testing::TestParamInfo<std::uint64_t>& c) {
                             return std::to_string(c.param);
                         });

} // namespace
