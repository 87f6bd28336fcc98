// Throughput of the byte ring against libjack's ring, one producer thread and one consumer thread
// moving whole messages of 16 bytes (a dated control record) or 1 KB through rings of 8192 bytes.
// Each round times one transfer through each ring, back to back, and their ratio; the median ratio
// of many short rounds is printed with its 95% interval and the spread (quartiles, extremes).
// The two threads are pinned to two cores, the same two for both rings: left to the scheduler they
// land on one core in some rounds and on two in others, and that alone changes a round's speed
// several times over.
#include "sync/ringbuffer.h"

#include <benchmark/benchmark.h>
#include <jack/ringbuffer.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <pthread.h>
#include <sched.h>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr std::size_t kRingSize = 8192;
// Bytes per timed transfer: a fraction of a millisecond, so that most rounds run between two
// preemptions by other programs on a shared machine, and the few that do not are outvoted.
std::size_t bytesPerTransfer(std::size_t message) {
    return message * (message < 256 ? 1 << 12 : 1 << 9);
}
constexpr std::size_t kWarmUpBytes = std::size_t{2} << 20;
constexpr int kRounds = 401;

using Clock = std::chrono::steady_clock;

// The two cores of the transfer: the first two this process may run on, or those that
// RING_BENCH_CPUS names ("PRODUCER,CONSUMER").
struct CorePair {
    int producer = -1;
    int consumer = -1;
};

CorePair chooseCores() {
    CorePair cores;
    if (const char* named = std::getenv("RING_BENCH_CPUS")) {
        if (std::sscanf(named, "%d,%d", &cores.producer, &cores.consumer) == 2) {
            return cores;
        }
    }
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) {
        return cores;
    }
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(cpu, &allowed)) {
            (cores.producer < 0 ? cores.producer : cores.consumer) = cpu;
            if (cores.consumer >= 0) {
                break;
            }
        }
    }
    return cores;
}

const CorePair kCores = chooseCores();

// Pins the calling thread; a failure is reported once, and the run goes on unpinned.
void pinTo(int cpu) {
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(cpu, &one);
    if (cpu < 0 || pthread_setaffinity_np(pthread_self(), sizeof one, &one) != 0) {
        static const bool reported = [] {
            std::fputs("ring_bench: threads cannot be pinned; figures are unreliable\n", stderr);
            return true;
        }();
        (void)reported;
    }
}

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
// The ring is made once per benchmark and left empty by every transfer: a ring made per transfer
// would time the allocator's reuse of the other ring's memory (warm or cold) as much as the ring.
template <class Ring>
double transfer(Ring& ring, std::size_t message, std::size_t total) {
    const std::size_t messages = total / message;
    std::vector<char> out(message, 'x');
    std::atomic<bool> consumerReady{false};
    Clock::time_point end;
    std::thread consumer([&] {
        pinTo(kCores.consumer);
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

// The value below which a share q (0..1) of the values lie, by the nearest rank.
double quantile(std::vector<double> values, double q) {
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(q * static_cast<double>(values.size() - 1) + 0.5)];
}

// Each iteration is one round that times a transfer through each ring back to back, in alternating
// order; the ratio is taken within each round, so that drift of a shared machine's load between
// rounds cancels out, and the medians over the rounds are reported.
void paired(benchmark::State& state, std::size_t message) {
    pinTo(kCores.producer);
    OurRing ourRing;
    JackRing jackRing;
    transfer(ourRing, message, kWarmUpBytes);
    transfer(jackRing, message, kWarmUpBytes);
    std::vector<double> ours, jack, ratio;
    bool oursFirst = true;
    for (auto _ : state) {
        double o = 0, j = 0;
        if (oursFirst) {
            o = transfer(ourRing, message, bytesPerTransfer(message));
            j = transfer(jackRing, message, bytesPerTransfer(message));
        } else {
            j = transfer(jackRing, message, bytesPerTransfer(message));
            o = transfer(ourRing, message, bytesPerTransfer(message));
        }
        oursFirst = !oursFirst;
        ours.push_back(o);
        jack.push_back(j);
        ratio.push_back(o / j);
    }
    // The spread is that of the per-round ratios: the quartiles and the extremes.
    state.counters["ours_Bps"] = quantile(ours, 0.5);
    state.counters["libjack_Bps"] = quantile(jack, 0.5);
    state.counters["ours_over_libjack"] = quantile(ratio, 0.5);
    state.counters["ratio_min"] = quantile(ratio, 0.0);
    state.counters["ratio_q1"] = quantile(ratio, 0.25);
    state.counters["ratio_q3"] = quantile(ratio, 0.75);
    state.counters["ratio_max"] = quantile(ratio, 1.0);
    // The median's 95% interval by order statistics (ranks n/2 -+ 1.96 sqrt(n)/2): the ring that is
    // faster is decided only when the interval lies on one side of 1.
    const double n = static_cast<double>(ratio.size());
    const double halfWidth = 1.96 * std::sqrt(n) / 2.0 / n;
    state.counters["median_low95"] = quantile(ratio, std::max(0.0, 0.5 - halfWidth));
    state.counters["median_high95"] = quantile(ratio, std::min(1.0, 0.5 + halfWidth));
    state.counters["rounds"] = static_cast<double>(ratio.size());
    state.SetLabel("cores " + std::to_string(kCores.producer) + "," + std::to_string(kCores.consumer));
}

void registerBenchmarks() {
    for (std::size_t message : {std::size_t{16}, std::size_t{1024}}) {
        const std::string name = "ring/paired/" + std::to_string(message);
        // Enough rounds that the median and quartiles stand on their own, and a round that another
        // program preempts is outvoted.
        benchmark::RegisterBenchmark(name.c_str(), paired, message)
            ->Iterations(kRounds)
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
