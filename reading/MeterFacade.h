// The API object of the level meter as this program runs it: besides what every facade offers, each
// channel's highest level since the last look, which no reading of the meter's zones can give.
#pragma once

#include "api/DspMorva.h"
#include "audio/audio.h"

class mydsp;
class true_peak_dsp;

class MeterFacade : public DspMorva {
public:
    // A new level meter on `driver` (owned from here on), opened under `clientName`, or the
    // meter's own name when it is null; with `truePeak`, wrapped in a true-peak processor.
    MeterFacade(audio* driver, const char* clientName, bool truePeak = false);

    // The highest level channel N (0..63) reached since the last call, in dB: that of its loudest
    // sample, which the meter's zone shows only as the block leaves it, fallen by then, or with
    // true peak the highest true peak (dBTP). Only the one thread that draws the levels calls it:
    // each call starts a new span.
    float takeHighestDb(int channel);

private:
    MeterFacade(mydsp* meter, bool truePeak, audio* driver, const char* clientName);
    MeterFacade(mydsp* meter, true_peak_dsp* truePeak, audio* driver, const char* clientName);

    // Owned by the engine, which lives as long as this object; fTruePeak is null without true peak.
    mydsp* fMeter;
    true_peak_dsp* fTruePeak;
};
