// Writes the sound_file target's seeds into the folder it is given: small real files of the
// formats libsndfile reads, and FLAC and MP3 files whose headers claim 10^8 frames and more.
#include "support/SoundHeaderLies.h"

#include <sndfile.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Writes a quiet-to-moderate sine at 8000 Hz and returns false when libsndfile cannot open the
// path for this format. The caller chooses format and channels; the samples are generated here, so
// seeds need no source files.
bool writeSound(const std::string& path, int format, int channels, int frames) {
    SF_INFO info{};
    info.samplerate = 8000;
    info.channels = channels;
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) {
        return false;
    }
    // Samples are interleaved: 600 stereo frames need 1200 floats, while the write call below
    // counts frames.
    std::vector<float> samples(static_cast<std::size_t>(frames * channels));
    for (std::size_t i = 0; i < samples.size(); i++) {
        samples[i] = 0.5f * std::sin(0.05f * static_cast<float>(i));
    }
    sf_writef_float(file, samples.data(), frames);
    sf_close(file);
    return true;
}

std::string contentOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

// Takes the target folder as its one argument. Exits with 2 on a wrong argument count and 1 when a
// sound cannot be opened for writing.
int main(int argc, char** argv) {
    if (argc != 2) {
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    struct Seed {
        const char* name;
        int format;
        int channels;
    };
    // These come first because the claiming files below are made from the finished pcm16.flac and
    // layer3.mp3.
    for (const Seed& seed : {Seed{"pcm16.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2},
                             Seed{"float.aiff", SF_FORMAT_AIFF | SF_FORMAT_FLOAT, 1},
                             Seed{"ulaw.au", SF_FORMAT_AU | SF_FORMAT_ULAW, 1},
                             Seed{"pcm16.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 2},
                             Seed{"vorbis.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 1},
                             Seed{"layer3.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 1}}) {
        if (!writeSound((folder / seed.name).string(), seed.format, seed.channels, 600)) {
            return 1;
        }
    }
    std::ofstream(folder / "claims_1e8.flac", std::ios::binary)
        << claimFlacFrames(contentOf((folder / "pcm16.flac").string()), 100000000);
    // Two billion still fits a signed 32-bit int, but doubling it for two channels does not.
    std::ofstream(folder / "claims_2e9.flac", std::ios::binary)
        << claimFlacFrames(contentOf((folder / "pcm16.flac").string()), 2000000000);
    // The count here is in MPEG frames; at 8000 Hz each holds 576 samples, so 3300000 of them
    // claim about 1.9e9.
    std::ofstream(folder / "claims_1.9e9.mp3", std::ios::binary)
        << claimMp3Frames(contentOf((folder / "layer3.mp3").string()), 3300000);
    return 0;
}
