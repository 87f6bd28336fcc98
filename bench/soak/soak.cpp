// dg-soak: holds the engine and its JACK client under load on a running server and prints what it
// saw. `dg-soak cycles [N]`: N stop/start cycles with 64 connections made by another client, each
// restored exactly; `dg-soak churn [SECONDS]`: another client connects and disconnects 64 tone
// sources in a loop while the meter runs. Exit status 0 when every check held, 1 when one failed,
// 2 when the meter or its peers could not be set up.
#include "api/MorvaPolyEngine.h"
#include "audio/jackaudio.h"
#include "processing/MeterTokens.h"

#include "JackTestClient.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int kChannels = 64;
constexpr float kTone = 0.5f;
// The longest a connected meter may take to read the tone; the attack is instant, so this only
// covers the server's graph change and a late cycle.
constexpr double kToneWaitMs = 500.0;

// The real driver, telling the name the server gave its client.
class NamedJackAudio : public jackaudio {
public:
    NamedJackAudio() : jackaudio(false) {}
    std::string clientName() const {
        jack_client_t* c = fJackClient.load();
        return c ? jack_get_client_name(c) : "";
    }
    bool open() const { return fJackClient.load() != nullptr; }
};

std::string meterAddress(int channel) {
    return "/Meter/" + std::to_string(channel) + "/" + kMeterTokens[channel];
}

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The meter, a client playing a tone into all 64 of its outputs, and a third client that wires
// the tone client's outputs to the meter's inputs.
class Rig {
public:
    Rig()
        : fDriver(new NamedJackAudio), fEngine(nullptr, fDriver), fSource("dg-soak-source", 0, kChannels),
          fWirer("dg-soak-wirer", 0, 0) {}

    bool ready() {
        if (!fEngine.start() || !fSource.opened() || !fWirer.opened()) {
            std::fputs("dg-soak: cannot start the meter or open its peers (is a JACK server running?)\n",
                       stderr);
            return false;
        }
        fMeter = fDriver->clientName();
        for (int n = 0; n < kChannels; ++n) {
            fSource.playTone(n, kTone);
        }
        return fSource.activate();
    }

    // Every wiring call's result: true when all 64 succeeded.
    bool connectAll() {
        bool all = true;
        for (int n = 0; n < kChannels; ++n) {
            const int result = jack_connect(fWirer.handle(), source(n).c_str(), input(n).c_str());
            all = all && (result == 0 || result == EEXIST);
        }
        return all;
    }
    bool disconnectAll() {
        bool all = true;
        for (int n = 0; n < kChannels; ++n) {
            all = jack_disconnect(fWirer.handle(), source(n).c_str(), input(n).c_str()) == 0 && all;
        }
        return all;
    }

    // The peers of every one of the meter's 128 ports, each list sorted.
    std::vector<std::vector<std::string>> connections() const {
        std::vector<std::vector<std::string>> all;
        for (const char* direction : {":in_", ":out_"}) {
            for (int n = 0; n < kChannels; ++n) {
                auto peers = jacktest::connectionsOf(fWirer.handle(), fMeter + direction + std::to_string(n));
                std::sort(peers.begin(), peers.end());
                all.push_back(std::move(peers));
            }
        }
        return all;
    }
    static std::size_t count(const std::vector<std::vector<std::string>>& connections) {
        std::size_t total = 0;
        for (const auto& peers : connections) {
            total += peers.size();
        }
        return total;
    }

    // How many of the 64 meters read the tone's level.
    int metersOnTone() const {
        const float expected = 20.0f * std::log10(kTone);
        int on = 0;
        for (int n = 0; n < kChannels; ++n) {
            on += std::fabs(fEngine.getParamValue(meterAddress(n).c_str()) - expected) < 0.1f ? 1 : 0;
        }
        return on;
    }

    MorvaPolyEngine& engine() { return fEngine; }
    bool meterOpen() const { return fDriver->open(); }
    const std::string& meter() const { return fMeter; }

private:
    std::string source(int n) const { return fSource.outputName(n); }
    std::string input(int n) const { return fMeter + ":in_" + std::to_string(n); }

    NamedJackAudio* fDriver; // owned by the engine
    MorvaPolyEngine fEngine;
    JackTestClient fSource;
    JackTestClient fWirer;
    std::string fMeter;
};

struct Spread {
    std::vector<double> values;
    void add(double v) { values.push_back(v); }
    double at(double fraction) {
        std::sort(values.begin(), values.end());
        return values.empty() ? 0.0 : values[static_cast<std::size_t>(fraction * (values.size() - 1))];
    }
};

int cycles(int count) {
    Rig rig;
    if (!rig.ready() || !rig.connectAll()) {
        return 2;
    }
    const auto wired = rig.connections();
    if (Rig::count(wired) != kChannels) {
        std::fprintf(stderr, "dg-soak: %zu connections made instead of %d\n", Rig::count(wired), kChannels);
        return 2;
    }
    int restored = 0;
    int emptiedByStop = 0;
    Spread stops, starts;
    for (int i = 0; i < count; ++i) {
        auto t = Clock::now();
        rig.engine().stop();
        stops.add(millisecondsSince(t));
        emptiedByStop += Rig::count(rig.connections()) == 0 ? 1 : 0;
        t = Clock::now();
        if (!rig.engine().start()) {
            std::fprintf(stderr, "dg-soak: start %d failed\n", i + 1);
            break;
        }
        starts.add(millisecondsSince(t));
        const bool same = rig.connections() == wired;
        restored += same ? 1 : 0;
        if (!same) {
            std::fprintf(stderr, "dg-soak: cycle %d did not restore the connections exactly\n", i + 1);
        }
    }
    std::this_thread::sleep_for(1200ms); // long enough for a meter without input to fall to the floor
    const int onTone = rig.metersOnTone();
    std::printf("cycles: %d of %d stop/start cycles restored all %d connections exactly "
                "(%d stops left the meter unconnected)\n",
                restored, count, kChannels, emptiedByStop);
    std::printf("cycles: stop %.1f ms median, %.1f ms max; start %.1f ms median, %.1f ms max\n",
                stops.at(0.5), stops.at(1.0), starts.at(0.5), starts.at(1.0));
    std::printf("cycles: afterwards %d of %d meters read the tone\n", onTone, kChannels);
    return restored == count && emptiedByStop == count && onTone == kChannels ? 0 : 1;
}

int churn(double seconds) {
    Rig rig;
    if (!rig.ready()) {
        return 2;
    }
    long loops = 0;
    long failedCalls = 0;
    long phasesMissed = 0;
    Spread toneDelays; // from the last connection made to all 64 meters on the tone
    const auto start = Clock::now();
    while (millisecondsSince(start) < seconds * 1000.0) {
        failedCalls += rig.connectAll() ? 0 : 1;
        const auto connected = Clock::now();
        while (rig.metersOnTone() != kChannels && millisecondsSince(connected) < kToneWaitMs) {
            std::this_thread::sleep_for(1ms);
        }
        if (rig.metersOnTone() == kChannels) {
            toneDelays.add(millisecondsSince(connected));
        } else {
            ++phasesMissed;
        }
        failedCalls += rig.disconnectAll() ? 0 : 1;
        std::this_thread::sleep_for(5ms);
        ++loops;
    }
    const bool alive = rig.meterOpen() && rig.engine().isRunning();
    const bool reconnected = rig.connectAll();
    std::this_thread::sleep_for(200ms);
    const int onTone = rig.metersOnTone();
    std::printf("churn: %ld loops in %.0f s, %ld connections and as many disconnections, "
                "%ld loops with a failed call\n",
                loops, millisecondsSince(start) / 1000.0, loops * kChannels, failedCalls);
    std::printf("churn: all %d meters read the tone within %.0f ms in %ld of %ld connected phases, "
                "%.1f ms median and %.1f ms max after the last connection\n",
                kChannels, kToneWaitMs, loops - phasesMissed, loops, toneDelays.at(0.5), toneDelays.at(1.0));
    std::printf("churn: meter client %s; at the end %d of %d meters read the tone\n",
                alive ? "still open and running" : "LOST", onTone, kChannels);
    return alive && reconnected && failedCalls == 0 && phasesMissed == 0 && onTone == kChannels ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    const char* mode = argc > 1 ? argv[1] : "";
    if (std::strcmp(mode, "cycles") == 0) {
        return cycles(argc > 2 ? std::atoi(argv[2]) : 100);
    }
    if (std::strcmp(mode, "churn") == 0) {
        return churn(argc > 2 ? std::atof(argv[2]) : 60.0);
    }
    std::fputs("usage: dg-soak cycles [COUNT] | dg-soak churn [SECONDS]\n", stderr);
    return 2;
}
