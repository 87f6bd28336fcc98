/*
 * Owns a list of voices and ties them to one panel of controls. init walks the panel and then the
 * voices through the same GroupUI, which links zones of equal address, so it has to follow the
 * last addVoice. buildUserInterface later describes the result to whatever interface is passed in.
 */
#include "poly/dsp_voice_group.h"

#include "json/proxy_dsp.h"

#include <cstdio>

dsp_voice_group::dsp_voice_group(uiCallback callback, void* data, bool control, bool group)
    : fGroupUI(std::make_unique<GroupUI>(&fPanicZone, callback, data)), fManageVoices(control),
      fGroupMode(group) {}

dsp_voice_group::~dsp_voice_group() {
    // The mirror's items point at zones in the voices and the panel, so they go before either. If
    // a derived destructor has already removed the mirror, this does nothing.
    removeMirror();
    fVoices.clear();
    fPanel.reset();
}

void dsp_voice_group::addVoice(dsp_voice* voice) {
    fVoices.emplace_back(voice);
}

void dsp_voice_group::init() {
    if (fVoices.empty()) {
        return;
    }
    // Every mirror item made whole before another thread's pass can reflect it.
    const GUI::RegistryGuard guard(GUI::registryLock());
    fPanel = std::make_unique<proxy_dsp>(fVoices.front().get());
    fPanel->buildUserInterface(fGroupUI.get());
    for (const auto& voice : fVoices) {
        voice->buildUserInterface(fGroupUI.get());
    }
}

void dsp_voice_group::buildUserInterface(UI* ui) {
    // A single voice is shown without the panel and without a panic button.
    if (fVoices.size() == 1) {
        fVoices.front()->buildUserInterface(ui);
        return;
    }
    if (fVoices.empty()) {
        return;
    }
    ui->openTabBox("Polyphonic");
    ui->openVerticalBox("Voices");
    ui->addButton("Panic", &fPanicZone);
    if (fPanel) {
        fPanel->buildUserInterface(ui);
    }
    ui->closeBox();
    if (!fGroupMode) {
        // Short labels once there are more voices than fit side by side.
        const bool shortLabels = fVoices.size() > 7;
        for (std::size_t i = 0; i < fVoices.size(); ++i) {
            char label[32];
            // Numbered from 1: with seven voices the first box is "Voice1", with eight it is "V1".
            const auto number = static_cast<long>(i + 1);
            if (shortLabels) {
                std::snprintf(label, sizeof label, "V%ld", number);
            } else {
                std::snprintf(label, sizeof label, "Voice%ld", number);
            }
            ui->openHorizontalBox(label);
            fVoices[i]->buildUserInterface(ui);
            ui->closeBox();
        }
    }
    ui->closeBox();
}
