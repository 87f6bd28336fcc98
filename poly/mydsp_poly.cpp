/*
 * Plays notes on a fixed set of voices cloned from a prototype. A note call takes fNoteLock and
 * gets a voice from getFreeVoice, which leaves it marked as taken; the audio side passes over it
 * until endTake. compute cuts each call into slices, and computeSlice clears the outputs and adds
 * in every voice it can enter. With voice management on, a released voice is computed until its
 * level drops below the threshold and then becomes idle again. The two sides meet in fBlock and in
 * each voice's pitch state and access mark.
 */
#include "poly/mydsp_poly.h"

#include "controls/ZoneAccess.h"
#include "poly/NoteRange.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numeric>

namespace {

// Checked in every build: a polyphonic processor without voices would index voices that do not exist.
void require(bool condition, const char* text) {
    if (!condition) {
        std::fprintf(stderr, "Assertion failed: %s\n", text);
        std::abort();
    }
}

} // namespace

// The prototype serves as the source of the clones and of the channel counts; compute renders the
// voices alone. The panic callback gets this object as its data.
mydsp_poly::mydsp_poly(dsp* prototype, int nvoices, bool control, bool group)
    : dsp_voice_group(panic, this, control, group), dsp_poly(prototype),
      fNumInputs(prototype->getNumInputs()), fNumOutputs(prototype->getNumOutputs()),
      fSlicer(std::max(fNumInputs, 0), std::max(fNumOutputs, 0), MIX_BUFFER_SIZE) {
    require(nvoices > 0, "nvoices > 0");
    for (int i = 0; i < nvoices; ++i) {
        addVoice(new dsp_voice(fWrapped->clone()));
    }
    for (int n = 0; n < fNumOutputs; ++n) {
        // Not initialised: every block writes a voice's output before it is read.
        fVoiceBuffers.emplace_back(new float[MIX_BUFFER_SIZE]);
        fVoiceOut.push_back(fVoiceBuffers.back().get());
    }
    // Qualified because init(int) of this class hides it. It has to follow the addVoice calls:
    // without voices it builds no panel, and the set-up methods below use fPanel without a check.
    dsp_voice_group::init();
}

mydsp_poly::~mydsp_poly() {
    // The panic callback reaches this processor's lock, which goes before the voice group.
    removeMirror();
}

void mydsp_poly::buildUserInterface(UI* ui) {
    dsp_voice_group::buildUserInterface(ui);
}

void mydsp_poly::init(int sample_rate) {
    fWrapped->init(sample_rate);
    fPanel->init(sample_rate);
    // Returns the panic button to rest, as instanceResetUserInterface does.
    storeZone(&fPanicZone, 0.0f);
    for (const auto& voice : fVoices) {
        voice->init(sample_rate);
    }
}

void mydsp_poly::instanceInit(int sample_rate) {
    instanceConstants(sample_rate);
    instanceResetUserInterface();
    instanceClear();
}

void mydsp_poly::instanceConstants(int sample_rate) {
    fWrapped->instanceConstants(sample_rate);
    fPanel->instanceConstants(sample_rate);
    for (const auto& voice : fVoices) {
        voice->instanceConstants(sample_rate);
    }
}

void mydsp_poly::instanceResetUserInterface() {
    fWrapped->instanceResetUserInterface();
    fPanel->instanceResetUserInterface();
    storeZone(&fPanicZone, 0.0f);
    for (const auto& voice : fVoices) {
        voice->instanceResetUserInterface();
    }
}

void mydsp_poly::instanceClear() {
    fWrapped->instanceClear();
    fPanel->instanceClear();
    for (const auto& voice : fVoices) {
        voice->instanceClear();
    }
}

dsp* mydsp_poly::clone() {
    // The set-up is carried over but not the notes: the new processor makes its own voices, which
    // start idle.
    return new mydsp_poly(fWrapped->clone(), static_cast<int>(fVoices.size()), fManageVoices, fGroupMode);
}

// The separate load and store of fBlock rely on compute being its one writer. The release pairs
// with the acquire in beginTake, which uses the number to tell a mark of this call from a stale
// one.
void mydsp_poly::compute(int count, float** inputs, float** outputs) {
    // Audio thread: no allocation, no lock, no system call; a voice being taken is skipped.
    fBlock.store(fBlock.load(std::memory_order_relaxed) + 1, std::memory_order_release);
    // A slice must not exceed MIX_BUFFER_SIZE frames, the length of the voice buffers. All slices
    // of a call share one block number.
    fSlicer.run(count, inputs, outputs,
                [this](int frames, float** in, float** out) { computeSlice(frames, in, out); });
}

void mydsp_poly::compute(double /*date_usec*/, int count, float** inputs, float** outputs) {
    compute(count, inputs, outputs);
}

void mydsp_poly::computeSlice(int count, float** inputs, float** outputs) {
    // The voices are added up, so the outputs must start at zero; if no voice is entered, the
    // slice is silent.
    for (int n = 0; n < fNumOutputs; ++n) {
        std::fill_n(outputs[n], count, 0.0f);
    }
    const std::uint64_t block = fBlock.load(std::memory_order_relaxed);
    for (const auto& voice : fVoices) {
        if (!voice->fAccess.beginCompute(block)) {
            continue;
        }
        // Without management every voice is computed, idle or not, and computeSlice neither
        // records its level nor frees it.
        if (!fManageVoices) {
            voice->compute(count, inputs, fVoiceOut.data());
            mixVoice(count, fVoiceOut.data(), outputs);
        } else if (voice->fPitch.load(std::memory_order_relaxed) != dsp_voice::kIdle) {
            voice->compute(count, inputs, fVoiceOut.data());
            const float level = mixVoice(count, fVoiceOut.data(), outputs);
            voice->fPeakLevel.store(level, std::memory_order_relaxed);
            // The level is the peak of this slice alone. A held note may fall below the threshold
            // and still keep its voice, since the exchange below succeeds only from kReleasing.
            if (static_cast<double>(level) < kReleaseThreshold) {
                // Only a releasing voice is freed; a note started meanwhile keeps its voice.
                int releasing = dsp_voice::kReleasing;
                voice->fPitch.compare_exchange_strong(releasing, dsp_voice::kIdle, std::memory_order_relaxed);
            }
        }
        // Reached for idle voices too. A mark left standing would keep beginCompute from entering
        // the voice again and make beginTake wait for a later block.
        voice->fAccess.endCompute();
    }
}

// Adds the voice to the outputs and returns its own peak over all channels, not that of the mix:
// samples of 0.2 on one channel and -0.5 on another give 0.5.
float mydsp_poly::mixVoice(int count, float** voice_out, float** outputs) {
    float level = 0.0f;
    for (int n = 0; n < fNumOutputs; ++n) {
        const float* in = voice_out[n];
        float* out = outputs[n];
        for (int i = 0; i < count; ++i) {
            // Written this way round, a NaN sample leaves the level as it was.
            const float magnitude = std::fabs(in[i]);
            level = level < magnitude ? magnitude : level;
            out[i] += in[i];
        }
    }
    return level;
}

// Picks the first idle voice, else the longest-standing releasing one, else the longest-standing
// playing one. With stamps 3 (playing), 7 (releasing) and 5 (playing), voice 1 is stolen although
// its stamp is the highest. The caller holds fNoteLock, and on success must call endTake, or the
// voice stays silent. kNotFound means that beginTake gave up.
int mydsp_poly::getFreeVoice() {
    // Renumbering here keeps the increment below from overflowing, and keeps every stamp under
    // INT_MAX, which the searches use as their starting value.
    if (fNextStamp == INT_MAX) {
        renumberStamps();
    }
    int chosen = dsp_voice::kNotFound;
    for (std::size_t i = 0; i < fVoices.size(); ++i) {
        if (fVoices[i]->fPitch.load(std::memory_order_relaxed) == dsp_voice::kIdle) {
            chosen = static_cast<int>(i);
            break;
        }
    }
    if (chosen == dsp_voice::kNotFound) {
        int oldestReleasing = dsp_voice::kNotFound;
        int oldestPlaying = dsp_voice::kNotFound;
        int releasingStamp = INT_MAX;
        int playingStamp = INT_MAX;
        for (std::size_t i = 0; i < fVoices.size(); ++i) {
            const dsp_voice& voice = *fVoices[i];
            if (voice.fPitch.load(std::memory_order_relaxed) == dsp_voice::kReleasing) {
                if (voice.fStamp < releasingStamp) {
                    releasingStamp = voice.fStamp;
                    oldestReleasing = static_cast<int>(i);
                }
            } else if (voice.fStamp < playingStamp) {
                playingStamp = voice.fStamp;
                oldestPlaying = static_cast<int>(i);
            }
        }
        if (oldestReleasing != dsp_voice::kNotFound) {
            chosen = oldestReleasing;
            std::printf("Steal release voice : voice_date %d cur_date = %d voice = %d\n", releasingStamp,
                        fNextStamp, chosen);
        } else {
            chosen = oldestPlaying;
            require(chosen != dsp_voice::kNotFound, "false");
            std::printf("Steal playing voice : voice_date %d cur_date = %d voice = %d\n", playingStamp,
                        fNextStamp, chosen);
        }
    }
    dsp_voice& voice = *fVoices[chosen];
    if (!voice.fAccess.beginTake(fBlock)) {
        return dsp_voice::kNotFound;
    }
    // Must wait until the voice is taken: before that, the audio thread could be computing with
    // the very state this clears.
    voice.instanceClear();
    voice.fStamp = fNextStamp++;
    // Any state but idle will do here, so that the next search does not see the voice as free;
    // keyOn replaces it with the real pitch.
    voice.fPitch.store(0, std::memory_order_relaxed);
    return chosen;
}

// Stamps 40, 7, 40 become 1, 0, 2, and the next one given out is 3. Ages keep their order, so
// later steals choose as before.
void mydsp_poly::renumberStamps() {
    // A stable order keeps equal stamps in voice order, which is how the searches break ties.
    std::vector<dsp_voice*> byStamp;
    for (const auto& voice : fVoices) {
        byStamp.push_back(voice.get());
    }
    std::stable_sort(byStamp.begin(), byStamp.end(),
                     [](const dsp_voice* a, const dsp_voice* b) { return a->fStamp < b->fStamp; });
    fNextStamp = 0;
    for (dsp_voice* voice : byStamp) {
        voice->fStamp = fNextStamp++;
    }
}

// Finds the oldest voice at this pitch. If a pitch was started twice, the first keyOff releases
// the earlier note; that voice then reads as releasing, so the second keyOff reaches the later
// one.
int mydsp_poly::getPlayingVoice(int pitch) {
    int found = dsp_voice::kNotFound;
    int oldest = INT_MAX;
    for (std::size_t i = 0; i < fVoices.size(); ++i) {
        const dsp_voice& voice = *fVoices[i];
        if (voice.fPitch.load(std::memory_order_relaxed) == pitch && voice.fStamp < oldest) {
            oldest = voice.fStamp;
            found = static_cast<int>(i);
        }
    }
    return found;
}

MapUI* mydsp_poly::keyOn(int /*channel*/, int pitch, int velocity) {
    // A pitch outside 0..127 is no note: as a state it would read as idle or releasing.
    if (!isNoteValue(pitch) || !isNoteValue(velocity) || !checkPolyphony()) {
        return nullptr;
    }
    const std::lock_guard<std::mutex> turn(fNoteLock);
    const int index = getFreeVoice();
    if (index == dsp_voice::kNotFound) {
        return nullptr;
    }
    dsp_voice& voice = *fVoices[index];
    voice.keyOn(pitch, velocity);
    // Comes after the note is fully set, so the audio thread enters the voice with its new pitch
    // and controls in place.
    voice.fAccess.endTake();
    return &voice;
}

void mydsp_poly::keyOff(int /*channel*/, int pitch, int velocity) {
    // A negative pitch would find idle or releasing voices by their state.
    if (!isNoteValue(pitch) || !isNoteValue(velocity) || !checkPolyphony()) {
        return;
    }
    const std::lock_guard<std::mutex> turn(fNoteLock);
    const int index = getPlayingVoice(pitch);
    if (index == dsp_voice::kNotFound) {
        std::printf("Playing pitch = %d not found\n", pitch);
    } else {
        // The voice is not taken for this: it goes on sounding through its release, and a block
        // may be computing it meanwhile.
        fVoices[index]->keyOff();
    }
}

void mydsp_poly::ctrlChange(int /*channel*/, int ctrl, int /*value*/) {
    // In MIDI these are all notes off (123) and all sound off (120). Both get the soft release
    // here, so the voices ring out.
    if (ctrl == 123 || ctrl == 120) {
        allNotesOff(false);
    }
}

// This message and the four after it are accepted and change nothing.
void mydsp_poly::pitchWheel(int, int) {}

void mydsp_poly::progChange(int, int) {}

void mydsp_poly::keyPress(int, int, int) {}

void mydsp_poly::chanPress(int, int) {}

void mydsp_poly::ctrlChange14bits(int, int, int) {}

// A hard stop makes the voices idle, so with management on they are skipped from the next slice
// without a tail. A soft one goes to idle voices too, which then count as releasing until
// computeSlice finds them quiet.
void mydsp_poly::allNotesOff(bool hard) {
    const std::lock_guard<std::mutex> turn(fNoteLock);
    for (const auto& voice : fVoices) {
        voice->keyOff(hard);
    }
}

MapUI* mydsp_poly::newVoice() {
    const std::lock_guard<std::mutex> turn(fNoteLock);
    const int index = getFreeVoice();
    if (index == dsp_voice::kNotFound) {
        return nullptr;
    }
    dsp_voice& voice = *fVoices[index];
    // Handed over with pitch 0 and no note controls set; the caller sets them through the returned
    // map. The voice remains owned by this processor.
    voice.fAccess.endTake();
    return &voice;
}

void mydsp_poly::deleteVoice(MapUI* voice) {
    if (dsp_voice* found = findVoice(voice)) {
        const std::lock_guard<std::mutex> turn(fNoteLock);
        found->keyOff();
    } else {
        std::printf("Voice not found\n");
    }
}

dsp_voice* mydsp_poly::findVoice(const MapUI* voice) const {
    for (const auto& candidate : fVoices) {
        // dsp_voice has two bases, so its MapUI part is what must be compared. The pointer passed
        // in is never followed: null or an unknown one just finds nothing.
        if (static_cast<const MapUI*>(candidate.get()) == voice) {
            return candidate.get();
        }
    }
    return nullptr;
}

void mydsp_poly::resetVoiceAccess() {
    // Wipes the mark of a taken voice as well, so no note call may be under way either.
    for (const auto& voice : fVoices) {
        voice->fAccess.reset();
    }
}

bool mydsp_poly::checkPolyphony() {
    if (fVoices.empty()) {
        std::printf("DSP is not polyphonic...\n");
        return false;
    }
    return true;
}

void mydsp_poly::panic(float value, void* data) {
    // Only the press counts; the button's return to 0 is ignored. The call goes through fNoteLock
    // in allNotesOff, so it must not be made by code that already holds it.
    if (value == 1.0f) {
        static_cast<mydsp_poly*>(data)->allNotesOff(true);
    }
}
