// The base of polyphonic processors: a forwarding processor over its prototype that is also a MIDI
// receiver and can describe its voices as one group.
#pragma once

#include "midi/midi.h"
#include "processing/decorator_dsp.h"

// The longest block a polyphonic processor renders at once: each voice's output goes through
// scratch buffers of this many frames.
constexpr int MIX_BUFFER_SIZE = 4096;

class dsp_poly : public decorator_dsp, public midi {
public:
    // Takes ownership of the prototype.
    explicit dsp_poly(dsp* prototype) : decorator_dsp(prototype) {}

    // Takes effect at the next buildUserInterface.
    virtual void setGroup(bool group) = 0;
    virtual bool getGroup() = 0;
};
