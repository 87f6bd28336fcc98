#include "sound/Soundfile.h"

Soundfile::~Soundfile() {
    if (!fBuffers) {
        return;
    }
    // The aliased entries beyond fChannels point into these arrays and are not freed again.
    for (int chan = 0; chan < fChannels; chan++) {
        delete[] fBuffers[chan];
    }
    delete[] fBuffers;
}
