// The API object of the level meter as this program runs it: besides what every facade offers, each
// channel's highest level since the last look, which no reading of the meter's zones can give.
#pragma once

#include "api/DspMorva.h"
#include "audio/audio.h"

class mydsp;

class MeterFacade : public DspMorva {
public:
    // A new level meter on `driver` (owned from here on), opened under `clientName`, or the
    // meter's own name when it is null.
    MeterFacade(audio* driver, const char* clientName);

    // The highest level channel N (0..63) reached since the last call, in dB: that of its loudest
    // sample, which the meter's zone shows only as the block leaves it, fallen by then. Only the
    // one thread that draws the levels calls it: each call starts a new span.
    float takeHighestDb(int channel);

private:
    MeterFacade(mydsp* meter, audio* driver, const char* clientName);

    mydsp* fMeter; // owned by the engine, which lives as long as this object
};
