// The processor interface: every signal processor is reached through it.
#pragma once

#include "controls/Meta.h"
#include "controls/RuntimeExport.h"
#include "controls/UI.h"

class DOMEGAUGE_API dsp {
public:
    virtual ~dsp() = default;

    virtual int getNumInputs() = 0;
    virtual int getNumOutputs() = 0;

    // Replays the control description to a visitor (control thread).
    virtual void buildUserInterface(UI* ui) = 0;

    virtual int getSampleRate() = 0;

    // Initialisation runs before the audio thread uses the processor.
    virtual void init(int sample_rate) = 0;
    virtual void instanceInit(int sample_rate) = 0;
    virtual void instanceConstants(int sample_rate) = 0;
    virtual void instanceResetUserInterface() = 0;
    virtual void instanceClear() = 0;

    // A new processor of the same kind; the caller owns it.
    virtual dsp* clone() = 0;

    virtual void metadata(Meta* m) = 0;

    // Audio thread: one block of count frames; inputs[N] and outputs[N] are channel N's samples.
    // An output buffer may be the same memory as an input buffer.
    virtual void compute(int count, float** inputs, float** outputs) = 0;

    // The dated form; the time stamp is ignored unless a processor needs it.
    virtual void compute(double /*date_usec*/, int count, float** inputs, float** outputs) {
        compute(count, inputs, outputs);
    }
};
