// One voice of a polyphonic processor: a processor copy, the address map of its own controls, the
// pitch it plays and what voice allocation needs to know about it.
#pragma once

#include "controls/MapUI.h"
#include "poly/VoiceAccess.h"
#include "processing/decorator_dsp.h"

#include <atomic>
#include <string>
#include <vector>

// Note controls are recognised by the end of their address: "/freq" takes the note's frequency in
// Hz, "/gate" 1 while the note is held and 0 once released, "/gain" the velocity scaled to 0..1.
// Threads: keyOn and keyOff run on the control thread while the audio thread may compute the voice;
// the state and the peak level are atomics, the note controls go through the zone accessors.
class dsp_voice : public MapUI, public decorator_dsp {
public:
    static constexpr int kIdle = -1;      // free; a managing processor does not compute it
    static constexpr int kReleasing = -2; // released, computed until its output falls silent
    static constexpr int kNotFound = -3;  // a search result only, never a state

    // Takes ownership; the map learns every control of the processor.
    explicit dsp_voice(dsp* processor);
    ~dsp_voice() override;

    // The velocity is divided by 127 in single precision, so 127 gives 1.
    void keyOn(int pitch, int velocity);
    // Frequency, then gate, then gain controls, each list in address order; then the pitch.
    void keyOn(int pitch, float velocity);
    // Gates to 0 whatever the state; then idle if hard, releasing otherwise.
    void keyOff(bool hard = false);

    // Relaxed everywhere: a state is one self-contained value, and what the audio thread must see
    // with it when a voice is taken is ordered by fAccess.
    std::atomic<int> fPitch{kIdle}; // a state above, 0 when taken without pitch, or the pitch
    int fStamp = 0;                 // allocation counter when last taken; control thread only
    // Written by the audio thread after each managed block; relaxed, a reader wants a recent value.
    std::atomic<float> fPeakLevel{0.0f};
    std::vector<std::string> fGatePaths; // full addresses, ascending
    std::vector<std::string> fGainPaths;
    std::vector<std::string> fFreqPaths;

    VoiceAccess fAccess;
};
