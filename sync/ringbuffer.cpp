#include "sync/ringbuffer.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// A request's size: the smallest power of two that holds it, and at least 2.
std::uint64_t ringSize(std::uint64_t requested) {
    std::uint64_t size = 2;
    while (size < requested) {
        size <<= 1;
    }
    return size;
}

// w is the writer's own index, which it may read relaxed as no one else stores it. The reader's index
// is read with acquire, so that the bytes the reader has given back are no longer being read when the
// writer overwrites them.
std::uint64_t writeSpace(const ringbuffer_t* rb, std::uint64_t w) {
    const std::uint64_t r = rb->read_index.load(std::memory_order_acquire);
    // One byte stays free, so equal indices mean empty, never full.
    return (r - w - 1) & rb->size_mask;
}

// r is the reader's own index, read relaxed for the same reason. The writer's index is read with
// acquire, so that every byte it covers has been copied in.
std::uint64_t readSpace(const ringbuffer_t* rb, std::uint64_t r) {
    const std::uint64_t w = rb->write_index.load(std::memory_order_acquire);
    return (w - r) & rb->size_mask;
}

// Copies n readable bytes starting at index r out, in at most two pieces split at the end of the
// storage.
void copyOut(const ringbuffer_t* rb, std::uint64_t r, char* dest, std::uint64_t n) {
    const std::uint64_t first = std::min(n, rb->size - r);
    std::memcpy(dest, rb->buffer + r, first);
    if (first < n) {
        std::memcpy(dest + first, rb->buffer, n - first);
    }
}

// Fills `vec` with the k bytes from index `from` on: one region, or two when they cross the end.
void describe(const ringbuffer_t* rb, std::uint64_t from, std::uint64_t k, ringbuffer_data_t* vec) {
    if (from + k > rb->size) {
        vec[0] = {rb->buffer + from, rb->size - from};
        vec[1] = {rb->buffer, (from + k) & rb->size_mask};
    } else {
        vec[0] = {rb->buffer + from, k};
        // An empty region still points into the storage, so that copying its 0 bytes is well defined.
        vec[1] = {rb->buffer, 0};
    }
}

} // namespace

ringbuffer_t* ringbuffer_create(std::uint64_t requested) {
    if (requested > kRingbufferMaxRequest) {
        return nullptr;
    }
    auto* rb = new (std::nothrow) ringbuffer_t{};
    if (rb == nullptr) {
        return nullptr;
    }
    rb->size = ringSize(requested);
    rb->size_mask = rb->size - 1;
    rb->allocated = rb->size;
    // Cache-line aligned (sizes below a line are rounded up for the allocator): a message of whole
    // lines then touches no line more than it needs, which the other side would have to give up.
    rb->buffer = static_cast<char*>(std::aligned_alloc(kRingbufferLine, std::max(rb->size, kRingbufferLine)));
    if (rb->buffer == nullptr) {
        delete rb;
        return nullptr;
    }
    rb->locked = 0;
    return rb;
}

void ringbuffer_free(ringbuffer_t* rb) {
    std::free(rb->buffer);
    delete rb;
}

int ringbuffer_mlock(ringbuffer_t* rb) {
    rb->locked = 1;
    return 0;
}

void ringbuffer_reset(ringbuffer_t* rb) {
    rb->read_index.store(0, std::memory_order_relaxed);
    rb->write_index.store(0, std::memory_order_relaxed);
    rb->writer_seen_read = 0;
    rb->reader_seen_write = 0;
    std::memset(rb->buffer, 0, rb->size);
}

void ringbuffer_reset_size(ringbuffer_t* rb, std::uint64_t size) {
    if (!std::has_single_bit(size) || size > rb->allocated) {
        return;
    }
    rb->size = size;
    rb->size_mask = size - 1;
    rb->read_index.store(0, std::memory_order_relaxed);
    rb->write_index.store(0, std::memory_order_relaxed);
    rb->writer_seen_read = 0;
    rb->reader_seen_write = 0;
}

std::uint64_t ringbuffer_read_space(const ringbuffer_t* rb) {
    // Audio thread: no allocation, lock or system call.
    return readSpace(rb, rb->read_index.load(std::memory_order_relaxed));
}

std::uint64_t ringbuffer_write_space(const ringbuffer_t* rb) {
    // Audio thread: no allocation, lock or system call.
    return writeSpace(rb, rb->write_index.load(std::memory_order_relaxed));
}

std::uint64_t ringbuffer_read(ringbuffer_t* rb, char* dest, std::uint64_t count) {
    // Audio thread: no allocation, lock or system call.
    const std::uint64_t r = rb->read_index.load(std::memory_order_relaxed);
    // The writer's index as last seen covers bytes already acquired; only a read beyond them loads
    // it again.
    std::uint64_t readable = (rb->reader_seen_write - r) & rb->size_mask;
    if (readable < count) {
        rb->reader_seen_write = rb->write_index.load(std::memory_order_acquire);
        readable = (rb->reader_seen_write - r) & rb->size_mask;
    }
    const std::uint64_t n = std::min(count, readable);
    if (n == 0) {
        return 0;
    }
    copyOut(rb, r, dest, n);
    // Release: the writer may reuse these bytes only after they have been copied out.
    rb->read_index.store((r + n) & rb->size_mask, std::memory_order_release);
    return n;
}

std::uint64_t ringbuffer_peek(ringbuffer_t* rb, char* dest, std::uint64_t count) {
    // Audio thread: no allocation, lock or system call.
    const std::uint64_t r = rb->read_index.load(std::memory_order_relaxed);
    const std::uint64_t n = std::min(count, readSpace(rb, r));
    if (n != 0) {
        copyOut(rb, r, dest, n);
    }
    return n;
}

std::uint64_t ringbuffer_write(ringbuffer_t* rb, const char* src, std::uint64_t count) {
    // Audio thread: no allocation, lock or system call.
    const std::uint64_t w = rb->write_index.load(std::memory_order_relaxed);
    // The space as last seen was given back by the reader already; only a write beyond it loads the
    // reader's index again.
    std::uint64_t room = (rb->writer_seen_read - w - 1) & rb->size_mask;
    if (room < count) {
        rb->writer_seen_read = rb->read_index.load(std::memory_order_acquire);
        room = (rb->writer_seen_read - w - 1) & rb->size_mask;
    }
    const std::uint64_t n = std::min(count, room);
    if (n == 0) {
        return 0;
    }
    const std::uint64_t first = std::min(n, rb->size - w);
    std::memcpy(rb->buffer + w, src, first);
    if (first < n) {
        std::memcpy(rb->buffer, src + first, n - first);
    }
    // Release, once for both pieces: the reader sees the new bytes whole.
    rb->write_index.store((w + n) & rb->size_mask, std::memory_order_release);
    return n;
}

void ringbuffer_get_read_vector(const ringbuffer_t* rb, ringbuffer_data_t* vec) {
    // Audio thread: no allocation, lock or system call.
    const std::uint64_t r = rb->read_index.load(std::memory_order_relaxed);
    describe(rb, r, readSpace(rb, r), vec);
}

void ringbuffer_get_write_vector(const ringbuffer_t* rb, ringbuffer_data_t* vec) {
    // Audio thread: no allocation, lock or system call.
    const std::uint64_t w = rb->write_index.load(std::memory_order_relaxed);
    describe(rb, w, writeSpace(rb, w), vec);
}

void ringbuffer_read_advance(ringbuffer_t* rb, std::uint64_t count) {
    // Audio thread: no allocation, lock or system call.
    const std::uint64_t r = rb->read_index.load(std::memory_order_relaxed);
    // Release: the bytes given back have been read in place before the writer may reuse them.
    rb->read_index.store((r + count) & rb->size_mask, std::memory_order_release);
    // The advance may pass the writer's index as last seen (the count came from elsewhere).
    rb->reader_seen_write = rb->write_index.load(std::memory_order_acquire);
}

void ringbuffer_write_advance(ringbuffer_t* rb, std::uint64_t count) {
    // Audio thread: no allocation, lock or system call.
    const std::uint64_t w = rb->write_index.load(std::memory_order_relaxed);
    // Release: the bytes written in place are complete before the reader may see them.
    rb->write_index.store((w + count) & rb->size_mask, std::memory_order_release);
    // Likewise for the reader's index as last seen.
    rb->writer_seen_read = rb->read_index.load(std::memory_order_acquire);
}
