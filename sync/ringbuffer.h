// A byte ring for one writer thread and one reader thread that never wait for each other.
#pragma once

#include <atomic>
#include <cstdint>

// The cache line of the processors the system runs on (x86-64).
inline constexpr std::uint64_t kRingbufferLine = 64;

// Invariants: both indices stay below `size`, a power of two; the ring is empty when they are equal
// and never fills completely (one byte always stays free), so it holds at most `size` - 1 bytes.
//
// Threads: the writer changes only write_index, the reader only read_index. Each side copies its
// bytes and then publishes its own index with release; it reads the other side's index with acquire,
// so the bytes an index covers are always complete when the other side sees it. create, free, reset
// and reset_size require that neither side is active.
// Layout: every field an operation needs shares one cache line (the record is line-aligned). Each
// message hands over the line once in each direction: a side that takes it to store its own index
// brings the other side's index with it. Indices on lines of their own cost twice the hand-overs,
// one to learn the other index and one to store one's own, which halves the rate of small records.
struct alignas(kRingbufferLine) ringbuffer_t {
    char* buffer; // `allocated` bytes, owned by the record
    std::atomic<std::uint64_t> write_index;
    std::atomic<std::uint64_t> read_index;
    std::uint64_t size;
    std::uint64_t size_mask; // size - 1
    std::int32_t locked;     // 1 after ringbuffer_mlock
    // The writer's last sight of read_index: a write that fits in the space it last saw does not
    // load the reader's index again. Read and written by ringbuffer_write and write_advance only;
    // an older sight is safe, as the space only grows on the writer's side.
    std::uint64_t writer_seen_read;
    // The reader's last sight of write_index, likewise, for ringbuffer_read and read_advance.
    std::uint64_t reader_seen_write;
    // The storage reserved at creation: the bound for ringbuffer_reset_size (past the first line).
    std::uint64_t allocated;
};

// One contiguous region of a ring's storage.
struct ringbuffer_data_t {
    char* data;
    std::uint64_t length;
};

// The largest request ringbuffer_create accepts.
inline constexpr std::uint64_t kRingbufferMaxRequest = std::uint64_t{1} << 31;

// A ring of the smallest power of two >= the request (at least 2); null when the request exceeds
// kRingbufferMaxRequest or memory runs out. The storage is not cleared.
ringbuffer_t* ringbuffer_create(std::uint64_t requested);
void ringbuffer_free(ringbuffer_t* rb);
// Only records the wish (locked = 1): the pages are not locked in memory. Returns 0.
int ringbuffer_mlock(ringbuffer_t* rb);
// Empties the ring and zeroes its storage.
void ringbuffer_reset(ringbuffer_t* rb);
// Empties the ring and uses only the first `size` bytes of its storage from now on; a size that is
// not a power of two, or exceeds the storage reserved at creation, changes nothing.
void ringbuffer_reset_size(ringbuffer_t* rb, std::uint64_t size);

std::uint64_t ringbuffer_read_space(const ringbuffer_t* rb);
std::uint64_t ringbuffer_write_space(const ringbuffer_t* rb);

// Each copies as many of `count` bytes as there are (never waiting) and returns that number.
std::uint64_t ringbuffer_read(ringbuffer_t* rb, char* dest, std::uint64_t count);
// As ringbuffer_read, but the bytes stay in the ring.
std::uint64_t ringbuffer_peek(ringbuffer_t* rb, char* dest, std::uint64_t count);
std::uint64_t ringbuffer_write(ringbuffer_t* rb, const char* src, std::uint64_t count);

// In-place work: take the regions (region 1 continues region 0 at the start of the storage), use up
// to their lengths, then advance by what was used. The advances are unchecked.
void ringbuffer_get_read_vector(const ringbuffer_t* rb, ringbuffer_data_t* vec);
void ringbuffer_get_write_vector(const ringbuffer_t* rb, ringbuffer_data_t* vec);
void ringbuffer_read_advance(ringbuffer_t* rb, std::uint64_t count);
void ringbuffer_write_advance(ringbuffer_t* rb, std::uint64_t count);
