// Per speaker: whether its level went over the over threshold, latched until reset, how often and
// when, its level now and the highest since the last reset. The display loop owns it and feeds it one
// reading of every speaker per turn; other views read it from that thread between turns.
#pragma once

#include "live/LocalTime.h"
#include "live/OverRecord.h"

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

class OverLatch {
public:
    static constexpr std::size_t kSpeakers = 64;
    static constexpr float kDefaultThresholdDb = 0.0f; // full scale
    static constexpr float kLowestThresholdDb = -30.0f;
    static constexpr float kHighestThresholdDb = 10.0f; // the meter's cap
    // A level reads as the threshold when it rounds to it at the readouts' tenth of a dB: a sampled
    // full-scale sine peaks a few thousandths of a dB below 0 dB.
    static constexpr float kReadingToleranceDb = 0.05f;
    // An excursion ends only this far below the threshold, so that a level hovering at the
    // threshold counts once, not at every reading.
    static constexpr float kEndOfExcursionDb = 1.0f;

    // With `truePeak` the highest levels it is given are true peaks, and it says so.
    explicit OverLatch(float thresholdDb = kDefaultThresholdDb, bool truePeak = false);

    // One reading of every speaker, in dB: its level now and the highest it reached since the last
    // reading, which decides overs and highest levels, so that a peak the level has fallen from
    // by the time of the reading counts too. The meter starts every level at 0 dB and lets it fall,
    // and that fall is no signal, neither an over nor a highest level: readings count for overs once
    // `startSweepOver` (the fall has passed below the threshold) and for the highest level once
    // `fallOver` (it has reached the floor). Until then each speaker's highest is simply its level.
    // `now` is the wall clock at the reading, which the record's times come from.
    void update(const std::array<float, kSpeakers>& levelsDb, const std::array<float, kSpeakers>& highestDb,
                bool startSweepOver, bool fallOver, WallTime now);

    // How long the start-up fall takes to pass below `thresholdDb`, with a margin for the first
    // readings of the levels after the audio starts.
    static std::chrono::milliseconds startSweepFor(float thresholdDb);

    float thresholdDb() const { return fThresholdDb; }
    bool truePeak() const { return fTruePeak; }
    // The unit of the highest levels: "dBTP" for true peaks, "dB" for sample peaks.
    const char* unit() const { return fTruePeak ? "dBTP" : "dB"; }
    float levelNow(std::size_t n) const { return fSpeakers[n].level; }
    // The last reading: the highest since the reading before, at least the level then.
    float reading(std::size_t n) const { return fSpeakers[n].reading; }
    // The highest reading since the last reset (or since the speaker was armed).
    float highestSinceReset(std::size_t n) const { return fSpeakers[n].highestSinceReset; }
    bool latched(std::size_t n) const { return fSpeakers[n].latched; }
    // Separate excursions to or above the threshold since the program started; resets keep it.
    int overCount(std::size_t n) const { return fSpeakers[n].overs; }
    // The highest reading of the run at or above the threshold; meaningful when overCount(n) > 0.
    float highestOver(std::size_t n) const { return fSpeakers[n].highestOver; }

    // The speaker's latest excursion: when it began, the last reading still over, its highest, and
    // whether the level has left it. Meaningful when overCount(n) > 0.
    struct Excursion {
        WallTime start{};
        WallTime lastOver{};
        float highest = 0.0f;
        bool ended = false;
    };
    const Excursion& latestExcursion(std::size_t n) const { return fSpeakers[n].latest; }

    // Every speaker's overs since the start, latches included.
    OverRecord record() const;

    // Clears the latch and restarts the highest level from the level now.
    void reset(std::size_t n);
    void resetAll();
    // Resets the speakers whose bits are set, bit N for speaker N.
    void resetChannels(std::uint64_t channels);

    // One line per speaker that went over, in channel order, "over: in_N: K times, highest +X.X dB,
    // first <time>, last <time>" ("dBTP" for true peaks), times in local ISO 8601 to the millisecond.
    std::string report() const;

    // A level in dB with its sign and one decimal, as the display writes levels ("+0.0", "-12.5").
    static std::string signedTenths(float db);

private:
    struct Speaker {
        float level = 0.0f;
        float reading = 0.0f;
        float highestSinceReset = 0.0f;
        float highestOver = 0.0f;
        int overs = 0;
        bool latched = false;
        WallTime first{};
        Excursion latest;
    };

    float fThresholdDb;
    bool fTruePeak;
    bool fFallOver = false; // the last reading came after the start-up fall
    std::array<Speaker, kSpeakers> fSpeakers{};
};
