#include "api/DspMorva.h"

#include "audio/jackaudio.h"
#include "sound/SoundUI.h"

#include <cstdio>

DspMorva::DspMorva(bool auto_connect) {
    init(nullptr, new jackaudio(auto_connect));
}

DspMorva::DspMorva(int sample_rate, int buffer_size, bool auto_connect) {
    init(nullptr, createDriver(sample_rate, buffer_size, auto_connect));
}

DspMorva::DspMorva(const char* client_name, bool auto_connect) {
    init(nullptr, new jackaudio(auto_connect), client_name);
}

DspMorva::DspMorva(dsp* processor, audio* driver, const char* client_name) {
    init(processor, driver, client_name);
}

DspMorva::~DspMorva() {
    // The audio thread reads sound resources through their zones: it must be stopped before the
    // loader, declared after the engine, frees them.
    if (fEngineCore) {
        fEngineCore->stop();
    }
}

audio* DspMorva::createDriver(int /*sample_rate*/, int /*buffer_size*/, bool auto_connect) {
    std::fputs("You are setting 'sample_rate' and 'buffer_size' with a driver that does not need it !\n",
               stdout);
    std::fflush(stdout);
    return new jackaudio(auto_connect);
}

void DspMorva::init(dsp* processor, audio* driver, const char* client_name) {
    // With a null client_name the engine takes the name from the processor's metadata.
    fEngineCore = std::make_unique<MorvaPolyEngine>(processor, driver, nullptr, client_name);

    fSoundLoader = std::make_unique<SoundUI>(SoundUI::getBinaryPath(""));
    // Grouping is off during the walk, so that the loader reaches every voice's sound controls.
    fEngineCore->setGroup(false);
    fEngineCore->buildUserInterface(fSoundLoader.get());
    fEngineCore->setGroup(true);
}

bool DspMorva::configureOSC(bool /*xmit*/, int /*inport*/, int /*outport*/, int /*errport*/,
                            const char* /*address*/) {
    return false;
}
