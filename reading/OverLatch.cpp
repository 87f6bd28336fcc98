/*
 * Turns two readings per speaker, the level now and the highest since the turn before, into
 * latches, highest levels and counted excursions. update goes through three phases set by its two
 * flags: during the start-up fall nothing counts, then overs do, and once the fall is over the
 * highest level is kept from turn to turn too. The resets touch only the latch and the highest
 * level, so record and report still give the whole run.
 */
#include "reading/OverLatch.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// The meter's fall after its start-up reading of 0 dB.
constexpr float kFallDbPerSecond = 80.0f;
constexpr std::chrono::milliseconds kFirstReadings{250};

} // namespace

OverLatch::OverLatch(float thresholdDb, bool truePeak) : fThresholdDb(thresholdDb), fTruePeak(truePeak) {}

std::chrono::milliseconds OverLatch::startSweepFor(float thresholdDb) {
    // For a threshold of -20 dB the fall takes 20 / 80 = 0.25 s, which makes 500 ms with the
    // margin; at 0 dB or above only the margin is left.
    const float seconds = std::max(0.0f, -thresholdDb) / kFallDbPerSecond;
    return kFirstReadings + std::chrono::milliseconds(static_cast<long>(std::ceil(seconds * 1000.0f)));
}

void OverLatch::update(const std::array<float, kSpeakers>& levelsDb,
                       const std::array<float, kSpeakers>& highestDb, bool startSweepOver, bool fallOver,
                       WallTime now) {
    const bool fallJustEnded = fallOver && !fFallOver;
    fFallOver = fallOver;
    for (std::size_t n = 0; n < kSpeakers; ++n) {
        Speaker& s = fSpeakers[n];
        // NaN leaves the speaker as it was, with an excursion under way still open.
        if (std::isnan(levelsDb[n])) {
            continue;
        }
        s.level = levelsDb[n];
        if (!startSweepOver) {
            s.highestSinceReset = s.reading = s.level;
            continue;
        }
        const float highest = std::isnan(highestDb[n]) ? s.level : std::max(s.level, highestDb[n]);
        s.reading = highest;
        // The highest starts again from the first reading after the fall.
        s.highestSinceReset = !fallOver       ? s.level
                              : fallJustEnded ? highest
                                              : std::max(s.highestSinceReset, highest);
        if (highest >= fThresholdDb - kReadingToleranceDb) {
            // With a threshold of 0 dB, the readings 0.2, -0.5, 0.1 are one excursion, as -0.5 is
            // not below -1; after a -1.2 the next 0.1 starts a second.
            if (s.overs == 0 || s.latest.ended) {
                ++s.overs;
                // Set outright the first time: under a threshold of -20 dB the initial 0 would
                // beat a real highest of -18.
                s.highestOver = s.overs == 1 ? highest : s.highestOver;
                s.first = s.overs == 1 ? now : s.first;
                s.latest = Excursion{now, now, highest, false};
            }
            s.highestOver = std::max(s.highestOver, highest);
            s.latest.highest = std::max(s.latest.highest, highest);
            s.latest.lastOver = now;
            s.latched = true;
        } else if (highest < fThresholdDb - kEndOfExcursionDb && s.overs > 0) {
            s.latest.ended = true;
        }
    }
}

std::string OverLatch::signedTenths(float db) {
    // Rounded first, so that -0.04 reads "+0.0", not "-0.0".
    const double rounded = std::round(static_cast<double>(db) * 10.0) / 10.0;
    char text[32];
    std::snprintf(text, sizeof text, "%+.1f", rounded == 0.0 ? 0.0 : rounded);
    return text;
}

// The excursion stays open, so a level that is still over latches again at the next update without
// being counted twice.
void OverLatch::reset(std::size_t n) {
    fSpeakers[n].latched = false;
    fSpeakers[n].highestSinceReset = fSpeakers[n].level;
}

void OverLatch::resetAll() {
    for (std::size_t n = 0; n < kSpeakers; ++n) {
        reset(n);
    }
}

void OverLatch::resetChannels(std::uint64_t channels) {
    for (std::size_t n = 0; n < kSpeakers; ++n) {
        if (channels & (std::uint64_t{1} << n)) {
            reset(n);
        }
    }
}

OverRecord OverLatch::record() const {
    OverRecord record;
    for (std::size_t n = 0; n < kSpeakers; ++n) {
        const Speaker& s = fSpeakers[n];
        record[n] = {s.overs, s.highestOver, s.first, s.latest.start, s.latched};
    }
    return record;
}

std::string OverLatch::report() const {
    std::string lines;
    for (std::size_t n = 0; n < kSpeakers; ++n) {
        const Speaker& s = fSpeakers[n];
        if (s.overs == 0) {
            continue;
        }
        lines += "over: in_" + std::to_string(n) + ": " + std::to_string(s.overs) + " times, highest " +
                 signedTenths(s.highestOver) + " " + unit() + ", first " + isoLocalTime(s.first) + ", last " +
                 isoLocalTime(s.latest.start) + "\n";
    }
    return lines;
}
