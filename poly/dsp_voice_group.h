// The voices of a polyphonic processor with their group panel: one master copy of every shared
// control, mirrored into every voice, and a panic button.
#pragma once

#include "poly/GroupUI.h"
#include "poly/dsp_voice.h"
#include "processing/dsp.h"

#include <memory>
#include <vector>

// Built, filled with addVoice, set up once with init, then described and mirrored until destroyed.
// The mirror copies panel values into the voices during the registry's update pass.
class dsp_voice_group {
public:
    // The callback gets the panic zone's new values with the data pointer. Voice management makes a
    // polyphonic processor skip idle voices and free released ones; group mode leaves the per-voice
    // panels out of the description.
    dsp_voice_group(uiCallback callback, void* data, bool control, bool group);
    // The mirror, then the voices in order, then the panel.
    virtual ~dsp_voice_group();

    dsp_voice_group(const dsp_voice_group&) = delete;
    dsp_voice_group& operator=(const dsp_voice_group&) = delete;

    // Takes ownership.
    void addVoice(dsp_voice* voice);
    // Once, after every voice is added: the panel as a proxy of the first voice, then the mirror of
    // its shared controls into every voice. Without voices there is nothing to mirror: no panel.
    void init();
    // One voice: its own description. More: a "Polyphonic" tab with the "Voices" box (panic button
    // and panel), then, unless in group mode, one box per voice. No voice: nothing.
    void buildUserInterface(UI* ui);

protected:
    // Takes the mirror out of the registry: from then on no pass on another thread reflects into
    // the voices or calls the panic callback. A derived processor calls it first when destroyed.
    void removeMirror() { fGroupUI.reset(); }

    // Before the mirror, whose panic item watches it from the mirror's construction on.
    float fPanicZone = 0.0f;
    std::unique_ptr<GroupUI> fGroupUI;
    std::vector<std::unique_ptr<dsp_voice>> fVoices; // in order of addition
    std::unique_ptr<dsp> fPanel;                     // null until init
    bool fManageVoices;
    bool fGroupMode;
};
