/*
 * Holds what the compositions of two processors have in common: ownership, set-up, metadata, the
 * control description and channel buffers. Each set-up call is passed to A and then to B with the
 * same arguments, so both run at one sample rate and A can answer for the pair. Channel counts,
 * compute and clone are left to the derived composites.
 */
#include "processing/dsp_binary_combiner.h"

dsp_binary_combiner::dsp_binary_combiner(dsp* first, dsp* second) : fFirst(first), fSecond(second) {}

dsp_binary_combiner::~dsp_binary_combiner() {
    // Members are destroyed in reverse order, which would delete B first.
    fFirst.reset();
    fSecond.reset();
}

int dsp_binary_combiner::getSampleRate() {
    return fFirst->getSampleRate();
}

void dsp_binary_combiner::init(int sample_rate) {
    fFirst->init(sample_rate);
    fSecond->init(sample_rate);
}

void dsp_binary_combiner::instanceInit(int sample_rate) {
    fFirst->instanceInit(sample_rate);
    fSecond->instanceInit(sample_rate);
}

void dsp_binary_combiner::instanceConstants(int sample_rate) {
    fFirst->instanceConstants(sample_rate);
    fSecond->instanceConstants(sample_rate);
}

void dsp_binary_combiner::instanceResetUserInterface() {
    fFirst->instanceResetUserInterface();
    fSecond->instanceResetUserInterface();
}

void dsp_binary_combiner::instanceClear() {
    fFirst->instanceClear();
    fSecond->instanceClear();
}

void dsp_binary_combiner::metadata(Meta* m) {
    fFirst->metadata(m);
    fSecond->metadata(m);
}

float** dsp_binary_combiner::allocateChannels(int channels, int frames) {
    float** buffers = new float*[channels];
    for (int n = 0; n < channels; ++n) {
        // The parentheses value-initialise the buffer, so it starts as silence.
        buffers[n] = new float[frames]();
    }
    return buffers;
}

// The count must be the one given to allocateChannels, since the array does not record its own
// length.
void dsp_binary_combiner::deleteChannels(float** buffers, int channels) {
    for (int n = 0; n < channels; ++n) {
        delete[] buffers[n];
    }
    delete[] buffers;
}

void dsp_binary_combiner::buildUserInterfaceAux(UI* ui, const char* name) {
    ui->openTabBox(name);
    ui->openVerticalBox("DSP1");
    fFirst->buildUserInterface(ui);
    ui->closeBox();
    ui->openVerticalBox("DSP2");
    fSecond->buildUserInterface(ui);
    ui->closeBox();
    // Closes the tab group; the three opened boxes need three closes, or whatever the visitor is
    // given next would land inside this group.
    ui->closeBox();
}
