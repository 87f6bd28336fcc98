// Another project's program on the installed runtime: reads the meter through the facade and through
// the flat functions over an engine handle of its own. Exits 0 when every check holds.
#include "api/DspMorva.h"
#include "api/flat/DspMorvaFlat.h"
#include "audio/jackaudio.h"

#include <cstdio>
#include <string>

namespace {

int failures = 0;

void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "consumer: %s\n", what);
        ++failures;
    }
}

bool isMeterAddress(const char* address, const std::string& channel) {
    return address && std::string(address).rfind("/Meter/" + channel + "/0x", 0) == 0;
}

void facade() {
    DspMorva meter(false);
    check(meter.start(), "the facade does not start (no JACK server?)");
    check(meter.isRunning(), "the facade does not say it runs");
    check(meter.getParamsCount() == 64, "the facade does not have 64 meters");
    const char* address = meter.getParamAddress(0);
    check(isMeterAddress(address, "0"), "the facade's first address is not channel 0's meter");
    const float level = meter.getParamValue(address);
    check(level >= -70.0f && level <= 10.0f, "the facade's level is outside -70..10 dB");
    meter.stop();
    check(!meter.isRunning(), "the facade still runs after stop");
}

void flatFunctions() {
    // An engine of the program's own making: the flat functions take those as they take create's.
    MorvaPolyEngine* handle = new MorvaPolyEngine(nullptr, new jackaudio(false));
    check(start(handle), "start does not start the engine");
    check(isRunning(handle), "isRunning is false after start");
    check(getParamsCount(handle) == 64, "getParamsCount is not 64");
    check(isMeterAddress(getParamAddress(handle, 2), "10"), "index 2 is not channel 10's meter");
    check(getParamIdValue(handle, 2) <= 10.0f, "a level above +10 dB");
    stop(handle);
    check(!isRunning(handle), "isRunning is true after stop");
    destroy(handle);
}

} // namespace

int main() {
    facade();
    flatFunctions();
    if (failures == 0) {
        std::puts("consumer: the facade and the flat functions work");
    }
    return failures == 0 ? 0 : 1;
}
