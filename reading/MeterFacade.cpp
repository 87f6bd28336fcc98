#include "reading/MeterFacade.h"

#include "processing/mydsp.h"

MeterFacade::MeterFacade(audio* driver, const char* clientName)
    : MeterFacade(new mydsp(), driver, clientName) {}

MeterFacade::MeterFacade(mydsp* meter, audio* driver, const char* clientName)
    : DspMorva(meter, driver, clientName), fMeter(meter) {}

float MeterFacade::takeHighestDb(int channel) {
    return fMeter->takeHighestDb(channel);
}
