// One decoded sound resource: up to 256 files laid end to end in one sample array per channel.
#pragma once

// Parts of every resource; a part without a file is an empty part.
inline constexpr int kSoundfileParts = 256;
// Channel slots every resource offers, so that a processor never tests a channel count.
inline constexpr int kSoundfileMaxChannels = 64;
// An empty part: this many frames of silence at kEmptyPartRate.
inline constexpr int kEmptyPartLength = 1024;
inline constexpr int kEmptyPartRate = 44100;
// Stands, in a list of resolved paths, for a name that resolved to no file.
inline constexpr const char* kEmptySoundName = "__empty_sound__";

// Written once while the processor's interface is built, then only read (by the audio thread too).
// Part i occupies frames fOffset[i] to fOffset[i] + fLength[i] - 1 of every channel array.
struct Soundfile {
    Soundfile() = default;
    ~Soundfile();

    Soundfile(const Soundfile&) = delete;
    Soundfile& operator=(const Soundfile&) = delete;

    // One entry per channel slot. Entries below fChannels own a zeroed array of fTotalLength
    // frames; every further entry k shares the array of entry k % fChannels and owns nothing.
    float** fBuffers = nullptr;
    int fLength[kSoundfileParts] = {};
    int fSampleRate[kSoundfileParts] = {};
    int fOffset[kSoundfileParts] = {};
    // Arrays really allocated; -1 until the record is allocated.
    int fChannels = -1;
    // Frames in each array, so that filling a part can never write past it.
    int fTotalLength = 0;
};
