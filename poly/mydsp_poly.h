// A polyphonic instrument made of one processor: a fixed number of clones as voices, a voice per
// note, the oldest one stolen when all are busy, the outputs of the sounding voices summed.
#pragma once

#include "poly/dsp_poly.h"
#include "poly/dsp_voice_group.h"
#include "processing/BlockSlicer.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

// Threads: compute runs on the audio thread. The note, voice and MIDI operations (keyOn, keyOff,
// allNotesOff, newVoice, deleteVoice, the controllers) and the panic callback may be called from
// any number of control threads at once, for example the API's caller and a MIDI thread delivering
// through a hub: they take turns on a lock that the audio thread never takes. setGroup and the
// processor operations other than compute belong to the thread that owns the processor. A voice
// that a control thread takes for a note is never cleared or restamped while the audio thread
// computes it (see VoiceAccess); the audio thread skips a voice while it is being taken and never
// waits.
class mydsp_poly : public dsp_voice_group, public dsp_poly {
public:
    // A released voice whose block peak falls below this (about -66 dB) becomes idle.
    static constexpr double kReleaseThreshold = 0.0005;

    // Takes ownership of the prototype and clones it once per voice. With voice management idle
    // voices are skipped and released ones freed once silent; group mode describes the voices as
    // one group. At least one voice: fewer stops the program. Once built, compute belongs to the
    // audio thread, and keyOn, keyOff, allNotesOff, newVoice, deleteVoice and the MIDI operations
    // may be called from any control threads at once (they take turns); the rest of the interface
    // belongs to the thread that owns the processor.
    mydsp_poly(dsp* prototype, int nvoices, bool control, bool group);
    ~mydsp_poly() override;

    void buildUserInterface(UI* ui) override;
    // The prototype, the group panel, then every voice; the panic zone back to 0.
    void init(int sample_rate) override;
    void instanceInit(int sample_rate) override;
    void instanceConstants(int sample_rate) override;
    void instanceResetUserInterface() override;
    void instanceClear() override;
    // The same instrument around a clone of the prototype; the caller owns it.
    dsp* clone() override;
    // Any block length: longer blocks than MIX_BUFFER_SIZE are rendered in slices of at most that.
    void compute(int count, float** inputs, float** outputs) override;
    // The date is ignored.
    void compute(double date_usec, int count, float** inputs, float** outputs) override;

    void setGroup(bool group) override { fGroupMode = group; }
    bool getGroup() override { return fGroupMode; }

    using midi::chanPress;
    using midi::ctrlChange;
    using midi::ctrlChange14bits;
    using midi::keyOff;
    using midi::keyOn;
    using midi::keyPress;
    using midi::pitchWheel;
    using midi::progChange;

    // The voice that plays the note, with its controls already set; the channel is not used. A pitch
    // or velocity outside 0..127 is refused (null, nothing changes), as in keyOff.
    MapUI* keyOn(int channel, int pitch, int velocity) override;
    // Releases the oldest voice playing the pitch, or says that none does.
    void keyOff(int channel, int pitch, int velocity) override;
    // All Notes Off (123) and All Sound Off (120) release every voice; other controllers are ignored.
    void ctrlChange(int channel, int ctrl, int value) override;
    void pitchWheel(int channel, int wheel) override;
    void progChange(int channel, int pgm) override;
    void keyPress(int channel, int pitch, int press) override;
    void chanPress(int channel, int press) override;
    void ctrlChange14bits(int channel, int ctrl, int value) override;

    // Every voice, whatever its state: hard makes it idle, soft releasing.
    void allNotesOff(bool hard = false);
    // A voice taken for the caller, in state 0, with no control set.
    MapUI* newVoice();
    // Releases the voice, or says that the pointer is none of the voices.
    void deleteVoice(MapUI* voice);
    // The voice whose address map this is, or null: compares identities only.
    dsp_voice* findVoice(const MapUI* voice) const;
    // Only while compute cannot run (the driver is not active): frees every voice's hand-over word
    // from a mark that a block cut short may have left, so that no take waits for it.
    void resetVoiceAccess();

    bool checkPolyphony();
    // The voice group's callback: a panic zone of exactly 1 makes every voice idle.
    static void panic(float value, void* data);

protected:
    // The index of the voice taken: the first idle one, or else the releasing one, or else the other
    // one, with the smallest stamp (a steal, reported on standard output). The voice is cleared,
    // stamped and in state 0, and is left taken: the caller ends the take once its controls are set.
    // kNotFound when the chosen voice is held by a block that is no longer running. With fNoteLock.
    int getFreeVoice();
    // The oldest voice in that state, kNotFound when none.
    int getPlayingVoice(int pitch);
    // Adds one voice's block into the outputs; returns its peak absolute sample over all channels.
    float mixVoice(int count, float** voice_out, float** outputs);

    std::vector<std::unique_ptr<float[]>> fVoiceBuffers; // MIX_BUFFER_SIZE floats per output
    std::vector<float*> fVoiceOut;                       // the buffers, as compute wants them
    int fNextStamp = 0;

private:
    void computeSlice(int count, float** inputs, float** outputs);
    // Renumbers the stamps 0, 1, ... in their order before the counter would overflow.
    void renumberStamps();

    int fNumInputs;
    int fNumOutputs;
    BlockSlicer fSlicer; // a block longer than the scratch buffers runs in slices that fit
    // The number of the latest compute call, which marks the voices it computes. Written by the
    // audio thread only; release, so that a take that reads a newer number knows older marks stale.
    std::atomic<std::uint64_t> fBlock{0};
    // Serialises the note operations of every control thread: stamps, the counter and the choice of
    // a voice are theirs alone. Never taken on the audio thread.
    std::mutex fNoteLock;
};
