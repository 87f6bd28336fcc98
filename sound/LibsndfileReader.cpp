#include "sound/LibsndfileReader.h"

#include <sndfile.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <iostream>
#include <vector>

namespace {

// Files are decoded in blocks of this many frames.
constexpr int kReadBlockFrames = 1024;

// A sound file open for reading through a descriptor of our own, so that what is opened is the
// regular file that was checked: a FIFO would block the opening for ever, a device never end.
class OpenSoundfile {
public:
    explicit OpenSoundfile(const std::string& path) {
        // Non-blocking, so that opening a FIFO returns at once; fstat then refuses it.
        fDescriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        struct stat status {};
        if (fDescriptor < 0) {
            fail(path, std::strerror(errno));
            return;
        }
        if (fstat(fDescriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
            fail(path, "not a regular file");
            return;
        }
        fcntl(fDescriptor, F_SETFL, fcntl(fDescriptor, F_GETFL) & ~O_NONBLOCK);
        fBytes = status.st_size;
        // A zero format asks libsndfile to recognise the file by itself.
        fInfo.format = 0;
        fFile = sf_open_fd(fDescriptor, SFM_READ, &fInfo, SF_FALSE);
        if (!fFile) {
            fail(path, sf_strerror(nullptr));
        }
    }
    ~OpenSoundfile() {
        if (fFile) {
            sf_close(fFile);
        }
        if (fDescriptor >= 0) {
            ::close(fDescriptor);
        }
    }
    OpenSoundfile(const OpenSoundfile&) = delete;
    OpenSoundfile& operator=(const OpenSoundfile&) = delete;

    explicit operator bool() const { return fFile != nullptr; }
    SNDFILE* get() const { return fFile; }
    const SF_INFO& info() const { return fInfo; }

    // The frames the file can really give, cut to 32 bits. libsndfile checks the frame count of
    // an uncompressed file against its size, but takes that of a compressed one (FLAC, MP3, ...)
    // from its header, which may claim billions of frames in a hundred bytes: an allocation of that
    // size would be made and zeroed for nothing. Those files are measured by decoding them.
    int frameCount() {
        const sf_count_t announced = std::clamp<sf_count_t>(fInfo.frames, 0, INT_MAX);
        const int bytes = bytesPerSample(fInfo.format);
        if (fInfo.channels <= 0) {
            return 0;
        }
        if (bytes > 0) {
            return static_cast<int>(std::min<sf_count_t>(announced, fBytes / (bytes * fInfo.channels)));
        }
        std::vector<float> block(static_cast<std::size_t>(kReadBlockFrames) *
                                 static_cast<std::size_t>(fInfo.channels));
        sf_count_t decoded = 0;
        while (decoded < announced) {
            const sf_count_t got = sf_readf_float(
                fFile, block.data(), std::min<sf_count_t>(kReadBlockFrames, announced - decoded));
            decoded += std::max<sf_count_t>(got, 0);
            if (got < kReadBlockFrames) {
                break;
            }
        }
        return static_cast<int>(decoded);
    }

private:
    // The size of one sample of an uncompressed encoding; 0 for a compressed one. FLAC, Ogg and
    // MPEG files name the sample size they decode to, not what they store.
    static int bytesPerSample(int format) {
        const int container = format & SF_FORMAT_TYPEMASK;
        if (container == SF_FORMAT_FLAC || container == SF_FORMAT_OGG || container == SF_FORMAT_MPEG) {
            return 0;
        }
        switch (format & SF_FORMAT_SUBMASK) {
        case SF_FORMAT_PCM_S8:
        case SF_FORMAT_PCM_U8:
        case SF_FORMAT_ULAW:
        case SF_FORMAT_ALAW:
            return 1;
        case SF_FORMAT_PCM_16:
            return 2;
        case SF_FORMAT_PCM_24:
            return 3;
        case SF_FORMAT_PCM_32:
        case SF_FORMAT_FLOAT:
            return 4;
        case SF_FORMAT_DOUBLE:
            return 8;
        default:
            return 0;
        }
    }

    void fail(const std::string& path, const char* reason) {
        std::cerr << "ERROR : cannot open '" << path << "' (" << reason << ")\n";
    }

    int fDescriptor = -1;
    SNDFILE* fFile = nullptr;
    SF_INFO fInfo{};
    off_t fBytes = 0;
};

} // namespace

bool LibsndfileReader::checkFile(const std::string& path) {
    return static_cast<bool>(OpenSoundfile(path));
}

void LibsndfileReader::getParamsFile(const std::string& path, int& channels, int& length) {
    OpenSoundfile file(path);
    if (file) {
        channels = file.info().channels;
        length = file.frameCount();
    } else {
        channels = 1;
        length = kEmptyPartLength;
    }
}

void LibsndfileReader::readFile(Soundfile* soundfile, const std::string& path, int part, int& offset,
                                int max_chan) {
    const OpenSoundfile file(path);
    if (!file) {
        emptyFile(soundfile, part, offset, max_chan);
        return;
    }
    const SF_INFO& info = file.info();
    // Only arrays that exist are written: the file may have gained channels since it was measured.
    const int copied = std::min({max_chan, info.channels, soundfile->fChannels});
    // Never more than was measured and allocated, whatever the header says now.
    const int room = std::max(soundfile->fTotalLength - offset, 0);
    const int length = static_cast<int>(std::min<sf_count_t>(std::max<sf_count_t>(info.frames, 0), room));
    soundfile->fSampleRate[part] = info.samplerate;
    soundfile->fOffset[part] = offset;

    fBuffer.resize(static_cast<std::size_t>(kReadBlockFrames) * static_cast<std::size_t>(info.channels));
    int done = 0;
    while (done < length) {
        const int wanted = std::min(kReadBlockFrames, length - done);
        const int got =
            static_cast<int>(std::max<sf_count_t>(sf_readf_float(file.get(), fBuffer.data(), wanted), 0));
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
    // A file that gives fewer frames than its header announced is as long as what it gave.
    soundfile->fLength[part] = done;
    offset += done;
}
