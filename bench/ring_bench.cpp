// Throughput of the byte ring against libjack's ring, one producer thread and one consumer thread
// moving whole messages of 16 bytes (a dated control record) or 1 KB through rings of 8192 bytes.
#include "sync/ringbuffer.h"

#include <benchmark/benchmark.h>
#include <jack/ringbuffer.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr std::size_t kRingSize = 8192;
// Bytes per timed transfer: long enough (milliseconds) that starting the consumer costs little, short
// enough that many rounds fit in a run and a round that another program preempts is outvoted.
std::size_t bytesPerTransfer(std::size_t message) {
    return message * (message < 256 ? 1 << 16 : 1 << 13);
}
constexpr std::size_t kWarmUpBytes = std::size_t{2} << 20;

using Clock = std::chrono::steady_clock;

struct OurRing {
    static constexpr const char* kName = "ours";
    ringbuffer_t* rb = ringbuffer_create(kRingSize);
    ~OurRing() { ringbuffer_free(rb); }
    std::size_t writeSpace() const { return ringbuffer_write_space(rb); }
    std::size_t readSpace() const { return ringbuffer_read_space(rb); }
    void write(const char* src, std::size_t n) { ringbuffer_write(rb, src, n); }
    void read(char* dest, std::size_t n) { ringbuffer_read(rb, dest, n); }
};

struct JackRing {
    static constexpr const char* kName = "libjack";
    jack_ringbuffer_t* rb = jack_ringbuffer_create(kRingSize);
    ~JackRing() { jack_ringbuffer_free(rb); }
    std::size_t writeSpace() const { return jack_ringbuffer_write_space(rb); }
    std::size_t readSpace() const { return jack_ringbuffer_read_space(rb); }
    void write(const char* src, std::size_t n) { jack_ringbuffer_write(rb, src, n); }
    void read(char* dest, std::size_t n) { jack_ringbuffer_read(rb, dest, n); }
};

// Moves `total` bytes as whole messages of `message` bytes from this thread to a consumer thread;
// each side waits for room for a whole message, as a timed item and its consumer do. Returns bytes
// per second from the moment both sides are running to the consumer's last message.
template <class Ring>
double transfer(std::size_t message, std::size_t total) {
    Ring ring;
    const std::size_t messages = total / message;
    std::vector<char> out(message, 'x');
    std::atomic<bool> consumerReady{false};
    Clock::time_point end;
    std::thread consumer([&] {
        std::vector<char> in(message);
        // Release/acquire: the producer starts its clock only once this thread is running.
        consumerReady.store(true, std::memory_order_release);
        for (std::size_t m = 0; m < messages; ++m) {
            while (ring.readSpace() < message) {
            }
            ring.read(in.data(), message);
            benchmark::DoNotOptimize(in.data());
        }
        end = Clock::now();
    });
    while (!consumerReady.load(std::memory_order_acquire)) {
    }
    const Clock::time_point start = Clock::now();
    for (std::size_t m = 0; m < messages; ++m) {
        out[0] = static_cast<char>(m);
        while (ring.writeSpace() < message) {
        }
        ring.write(out.data(), message);
    }
    consumer.join(); // joining orders the consumer's `end` before this read
    return double(messages * message) / std::chrono::duration<double>(end - start).count();
}

double median(std::vector<double> values) {
    auto middle = values.begin() + values.size() / 2;
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// Each iteration is one round that times a transfer through each ring back to back, in alternating
// order; the ratio is taken within each round, so that drift of a shared machine's load between
// rounds cancels out, and the medians over the rounds are reported.
void paired(benchmark::State& state, std::size_t message) {
    transfer<OurRing>(message, kWarmUpBytes);
    transfer<JackRing>(message, kWarmUpBytes);
    std::vector<double> ours, jack, ratio;
    bool oursFirst = true;
    for (auto _ : state) {
        double o = 0, j = 0;
        if (oursFirst) {
            o = transfer<OurRing>(message, bytesPerTransfer(message));
            j = transfer<JackRing>(message, bytesPerTransfer(message));
        } else {
            j = transfer<JackRing>(message, bytesPerTransfer(message));
            o = transfer<OurRing>(message, bytesPerTransfer(message));
        }
        oursFirst = !oursFirst;
        ours.push_back(o);
        jack.push_back(j);
        ratio.push_back(o / j);
    }
    state.counters["ours_Bps"] = median(ours);
    state.counters["libjack_Bps"] = median(jack);
    state.counters["ours_over_libjack"] = median(ratio);
    state.counters["rounds"] = static_cast<double>(ratio.size());
}

void registerBenchmarks() {
    for (std::size_t message : {std::size_t{16}, std::size_t{1024}}) {
        const std::string name = "ring/paired/" + std::to_string(message);
        benchmark::RegisterBenchmark(name.c_str(), paired, message)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
    }
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    registerBenchmarks();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
