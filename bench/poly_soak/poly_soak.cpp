// The engine with a polyphonic processor on a JACK server, fed a steady stream of notes for a given
// number of minutes while its resident memory is sampled once a second. Prints the mean of the
// first and of the last minute; exits 1 when they differ by more than 1%. Run by bench/poly_soak.
#include "api/MorvaPolyEngine.h"
#include "audio/jackaudio.h"

#include "poly/SineSynth.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

long residentKb() {
    long pages = 0, resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) {
            resident = 0;
        }
        std::fclose(statm);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

double mean(const std::vector<long>& samples, std::size_t from, std::size_t count) {
    return std::accumulate(samples.begin() + from, samples.begin() + from + count, 0.0) / count;
}

} // namespace

int main(int argc, char** argv) {
    const int minutes = argc > 1 ? std::atoi(argv[1]) : 10;
    if (minutes < 2) {
        std::fputs("usage: dg-poly-soak MINUTES (at least 2)\n", stderr);
        return 2;
    }
    auto* engine = new MorvaPolyEngine(new SineSynth(8), new jackaudio(false));
    if (!engine->start()) {
        std::fputs("memory: the engine did not start\n", stderr);
        delete engine;
        return 1;
    }
    std::vector<long> samples;
    long notes = 0, voices = 0;
    const auto end = Clock::now() + std::chrono::minutes(minutes);
    auto nextSample = Clock::now();
    while (Clock::now() < end) {
        // A note every 2 ms, each held for six more; now and then a voice taken and driven by hand.
        const int pitch = 36 + static_cast<int>(notes % 48);
        engine->propagateMidi(3, 0.0, 0x90, 0, pitch, 100);
        if (notes >= 6) {
            engine->propagateMidi(3, 0.0, 0x80, 0, 36 + static_cast<int>((notes - 6) % 48), 0);
        }
        if (notes % 100 == 0) {
            const unsigned long voice = engine->newVoice();
            engine->setVoiceParamValue("/synth/freq", voice, 220.0f);
            engine->setVoiceParamValue("/synth/gate", voice, 1.0f);
            engine->deleteVoice(voice);
            ++voices;
        }
        ++notes;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        if (Clock::now() >= nextSample) {
            samples.push_back(residentKb());
            nextSample += std::chrono::seconds(1);
        }
    }
    engine->allNotesOff();
    engine->stop();
    delete engine;

    const std::size_t minute = 60;
    if (samples.size() < 2 * minute) {
        std::fputs("memory: too few samples\n", stderr);
        return 1;
    }
    const double first = mean(samples, 0, minute);
    const double last = mean(samples, samples.size() - minute, minute);
    const double change = (last - first) / first * 100.0;
    std::printf("memory: %ld notes and %ld hand-driven voices in %d minutes; resident %.0f kB in the first "
                "minute, %.0f kB in the last (%+.2f%%), %ld kB at most\n",
                notes, voices, minutes, first, last, change,
                *std::max_element(samples.begin(), samples.end()));
    return std::abs(change) <= 1.0 ? 0 : 1;
}
