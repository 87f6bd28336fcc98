// The level meter from C through the flat functions: creates the meter on JACK, starts it, prints
// the 64 levels in channel order every half second for two seconds, stops it and destroys it.
//   meter_levels [CLIENT_NAME]        (default: the meter's own name, peakwatch)
// Build it with:
//   cc -std=c99 meter_levels.c $(pkg-config --cflags --libs dspmorva_c) -o meter_levels
#define _POSIX_C_SOURCE 200809L // nanosleep

#include "api/flat/DspMorvaFlat.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

enum { kChannels = 64, kReadings = 4 };
static const char kMeterGroup[] = "/Meter/";

int main(int argc, char** argv) {
    MorvaPolyEngine* meter = create(argc > 1 ? argv[1] : NULL, false);
    if (!meter) {
        fputs("meter_levels: no JACK client could be opened\n", stderr);
        return 1;
    }
    if (!start(meter)) {
        fputs("meter_levels: the meter does not start\n", stderr);
        destroy(meter);
        return 1;
    }
    // Indices follow the addresses' order ("/Meter/0/...", "/Meter/1/...", "/Meter/10/..."), not
    // the channels': the channel is the number after "/Meter/".
    int indexOfChannel[kChannels] = {0};
    for (int i = 0; i < getParamsCount(meter) && i < kChannels; ++i) {
        const int channel = atoi(getParamAddress(meter, i) + strlen(kMeterGroup));
        if (channel >= 0 && channel < kChannels) {
            indexOfChannel[channel] = i;
        }
    }
    const struct timespec halfSecond = {0, 500000000L};
    for (int reading = 1; reading <= kReadings; ++reading) {
        nanosleep(&halfSecond, NULL);
        printf("%.1f s:", reading * 0.5);
        for (int channel = 0; channel < kChannels; ++channel) {
            printf(" %.1f", getParamIdValue(meter, indexOfChannel[channel]));
        }
        putchar('\n');
        fflush(stdout);
    }
    stop(meter);
    destroy(meter);
    return 0;
}
