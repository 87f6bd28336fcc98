#include "sound/LibsndfileReader.h"

#include <sndfile.h>

#include <algorithm>
#include <climits>
#include <iostream>
#include <memory>

namespace {

// Files are decoded in blocks of this many frames.
constexpr int kReadBlockFrames = 1024;

struct SndfileCloser {
    void operator()(SNDFILE* file) const { sf_close(file); }
};
using OpenSoundfile = std::unique_ptr<SNDFILE, SndfileCloser>;

OpenSoundfile openForReading(const std::string& path, SF_INFO& info) {
    // A zero format asks libsndfile to recognise the file by itself.
    info = SF_INFO{};
    info.format = 0;
    OpenSoundfile file(sf_open(path.c_str(), SFM_READ, &info));
    if (!file) {
        std::cerr << "ERROR : cannot open '" << path << "' (" << sf_strerror(nullptr) << ")\n";
    }
    return file;
}

// Frame counts beyond 32 bits saturate rather than wrap to a small or negative length.
int frameCount(const SF_INFO& info) {
    return static_cast<int>(std::clamp<sf_count_t>(info.frames, 0, INT_MAX));
}

} // namespace

bool LibsndfileReader::checkFile(const std::string& path) {
    SF_INFO info;
    return openForReading(path, info) != nullptr;
}

void LibsndfileReader::getParamsFile(const std::string& path, int& channels, int& length) {
    SF_INFO info;
    if (openForReading(path, info)) {
        channels = info.channels;
        length = frameCount(info);
    } else {
        channels = 1;
        length = kEmptyPartLength;
    }
}

void LibsndfileReader::readFile(Soundfile* soundfile, const std::string& path, int part, int& offset,
                                int max_chan) {
    SF_INFO info;
    const OpenSoundfile file = openForReading(path, info);
    if (!file) {
        emptyFile(soundfile, part, offset, max_chan);
        return;
    }
    // Only arrays that exist are written: the file may have gained channels since it was measured.
    const int copied = std::min({max_chan, info.channels, soundfile->fChannels});
    const int length = std::min(frameCount(info), std::max(soundfile->fTotalLength - offset, 0));
    soundfile->fLength[part] = length;
    soundfile->fSampleRate[part] = info.samplerate;
    soundfile->fOffset[part] = offset;

    fBuffer.resize(static_cast<std::size_t>(kReadBlockFrames) * static_cast<std::size_t>(info.channels));
    int done = 0;
    while (done < length) {
        const int wanted = std::min(kReadBlockFrames, length - done);
        const int got = static_cast<int>(sf_readf_float(file.get(), fBuffer.data(), wanted));
        for (int frame = 0; frame < got; frame++) {
            const float* samples =
                &fBuffer[static_cast<std::size_t>(frame) * static_cast<std::size_t>(info.channels)];
            for (int chan = 0; chan < copied; chan++) {
                soundfile->fBuffers[chan][offset + done + frame] = samples[chan];
            }
        }
        done += got;
        if (got < wanted) {
            break;
        }
    }
    // The part keeps the span it announced; frames the file failed to deliver stay silent.
    offset += length;
}
