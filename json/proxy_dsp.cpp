#include "json/proxy_dsp.h"

#include "json/JSONUI.h"

namespace {

std::string describe(dsp* source) {
    JSONUI writer(source->getNumInputs(), source->getNumOutputs());
    source->metadata(&writer);
    source->buildUserInterface(&writer);
    return writer.JSON(false);
}

} // namespace

proxy_dsp::proxy_dsp(const std::string& json) : fDecoder(std::make_unique<JSONUIDecoder>(json)) {}

proxy_dsp::proxy_dsp(dsp* source)
    : fInitRate(source->getSampleRate()), fDecoder(std::make_unique<JSONUIDecoder>(describe(source))) {}

proxy_dsp::~proxy_dsp() = default;

int proxy_dsp::getNumInputs() {
    return fDecoder->fNumIns;
}

int proxy_dsp::getNumOutputs() {
    return fDecoder->fNumOuts;
}

void proxy_dsp::buildUserInterface(UI* ui) {
    fDecoder->buildUserInterface(ui);
}

int proxy_dsp::getSampleRate() {
    return fInitRate;
}

void proxy_dsp::init(int sample_rate) {
    instanceInit(sample_rate);
}

void proxy_dsp::instanceInit(int sample_rate) {
    instanceConstants(sample_rate);
    instanceResetUserInterface();
    instanceClear();
}

void proxy_dsp::instanceConstants(int sample_rate) {
    fInitRate = sample_rate;
}

void proxy_dsp::instanceResetUserInterface() {
    fDecoder->resetUserInterface();
}

void proxy_dsp::instanceClear() {}

dsp* proxy_dsp::clone() {
    return new proxy_dsp(fDecoder->fText);
}

void proxy_dsp::metadata(Meta* m) {
    fDecoder->metadata(m);
}

void proxy_dsp::compute(int, float**, float**) {
    // Audio thread: touches nothing at all, so it allocates, locks and calls nothing.
}

void proxy_dsp::compute(double, int, float**, float**) {
    // Audio thread: as above; it does not forward, so a derived proxy's block form stays unused.
}
