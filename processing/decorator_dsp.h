// A processor that owns another one and forwards every operation to it.
#pragma once

#include "controls/RuntimeExport.h"
#include "processing/dsp.h"

// A subclass overrides just the operations it wants to change and inherits forwarding for the
// rest.
class DOMEGAUGE_API decorator_dsp : public dsp {
public:
    // Takes ownership. A decorator built with a null processor may only be destroyed.
    explicit decorator_dsp(dsp* wrapped = nullptr) : fWrapped(wrapped) {}
    ~decorator_dsp() override { delete fWrapped; }

    // A copy would hold the same pointer, and both destructors would delete it.
    decorator_dsp(const decorator_dsp&) = delete;
    decorator_dsp& operator=(const decorator_dsp&) = delete;

    int getNumInputs() override { return fWrapped->getNumInputs(); }
    int getNumOutputs() override { return fWrapped->getNumOutputs(); }
    void buildUserInterface(UI* ui) override { fWrapped->buildUserInterface(ui); }
    int getSampleRate() override { return fWrapped->getSampleRate(); }
    void init(int sample_rate) override { fWrapped->init(sample_rate); }
    void instanceInit(int sample_rate) override { fWrapped->instanceInit(sample_rate); }
    void instanceConstants(int sample_rate) override { fWrapped->instanceConstants(sample_rate); }
    void instanceResetUserInterface() override { fWrapped->instanceResetUserInterface(); }
    void instanceClear() override { fWrapped->instanceClear(); }
    // The copy wraps a clone of the inner processor, so the two share no ownership. Its type is
    // plain decorator_dsp: a subclass that must keep its own behaviour in clones has to override
    // this.
    dsp* clone() override { return new decorator_dsp(fWrapped->clone()); }
    void metadata(Meta* m) override { fWrapped->metadata(m); }
    void compute(int count, float** inputs, float** outputs) override {
        fWrapped->compute(count, inputs, outputs);
    }
    // Forwarded separately because the inherited default would drop the time stamp before the
    // wrapped processor could see it.
    void compute(double date_usec, int count, float** inputs, float** outputs) override {
        fWrapped->compute(date_usec, count, inputs, outputs);
    }

protected:
    dsp* fWrapped; // owned
};
