// A processor with another processor's controls, metadata and channel counts that computes
// nothing: its controls are the zones of a decoded JSON description, which no processor reads.
#pragma once

#include "processing/dsp.h"
#include "json/JSONUIDecoder.h"

#include <memory>
#include <string>

class proxy_dsp : public dsp {
public:
    // The sample rate is -1 until init.
    explicit proxy_dsp(const std::string& json);
    // Writes the processor's description and reads it back; the processor is not kept, and keeps
    // its own zones. The sample rate is the processor's.
    explicit proxy_dsp(dsp* source);
    ~proxy_dsp() override;

    // -1 when the description did not say.
    int getNumInputs() override;
    int getNumOutputs() override;
    // Every replay sets the input zones to their initial values.
    void buildUserInterface(UI* ui) override;
    int getSampleRate() override;
    void init(int sample_rate) override;
    void instanceInit(int sample_rate) override;
    void instanceConstants(int sample_rate) override;
    void instanceResetUserInterface() override;
    void instanceClear() override;
    // A proxy of the same description with zones of its own; its sample rate is -1 until init.
    dsp* clone() override;
    void metadata(Meta* m) override;
    // Both leave the output buffers exactly as they were.
    void compute(int count, float** inputs, float** outputs) override;
    void compute(double date_usec, int count, float** inputs, float** outputs) override;

private:
    int fInitRate = -1;
    std::unique_ptr<JSONUIDecoder> fDecoder;
};
