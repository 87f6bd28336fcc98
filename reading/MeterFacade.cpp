/*
 * Builds the meter, and on request the true-peak processor around it, through a chain of
 * delegating constructors, so that pointers to both are kept while the base class gets only the
 * outer one.
 */
#include "reading/MeterFacade.h"

#include "processing/mydsp.h"
#include "processing/true_peak_dsp.h"

namespace {

// The processor the engine runs: the meter, or the true-peak processor that owns it.
dsp* processorOf(mydsp* meter, true_peak_dsp* truePeak) {
    // The cast gives the conditional one type for both branches, which would otherwise be pointers
    // to different classes.
    return truePeak ? static_cast<dsp*>(truePeak) : meter;
}

} // namespace

MeterFacade::MeterFacade(audio* driver, const char* clientName, bool truePeak)
    : MeterFacade(new mydsp(), truePeak, driver, clientName) {}

MeterFacade::MeterFacade(mydsp* meter, bool truePeak, audio* driver, const char* clientName)
    : MeterFacade(meter, truePeak ? new true_peak_dsp(meter) : nullptr, driver, clientName) {}

MeterFacade::MeterFacade(mydsp* meter, true_peak_dsp* truePeak, audio* driver, const char* clientName)
    : DspMorva(processorOf(meter, truePeak), driver, clientName), fMeter(meter), fTruePeak(truePeak) {}

float MeterFacade::takeHighestDb(int channel) {
    return fTruePeak ? fTruePeak->takeHighestDb(channel) : fMeter->takeHighestDb(channel);
}
