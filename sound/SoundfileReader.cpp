#include "sound/SoundfileReader.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <iostream>
#include <memory>

void reportUnusedSoundfiles(std::size_t count) {
    std::cerr << "createSoundfile : only the first " << kSoundfileParts << " of " << count
              << " sound files are used !\n";
}

std::string SoundfileReader::checkFile(const std::vector<std::string>& directories, const std::string& name) {
    if (checkFile(name)) {
        return name;
    }
    for (const std::string& directory : directories) {
        std::string candidate = directory + "/" + name;
        if (checkFile(candidate)) {
            return candidate;
        }
    }
    return {};
}

std::vector<std::string> SoundfileReader::checkFiles(const std::vector<std::string>& directories,
                                                     const std::vector<std::string>& names) {
    std::vector<std::string> paths;
    paths.reserve(names.size());
    for (const std::string& name : names) {
        std::string path = checkFile(directories, name);
        paths.push_back(path.empty() ? kEmptySoundName : std::move(path));
    }
    return paths;
}

Soundfile* SoundfileReader::createSoundfile(const std::vector<std::string>& path_name_list, int max_chan) {
    try {
        // The part tables have room for kSoundfileParts files; the rest of a longer list is left out.
        std::size_t count = path_name_list.size();
        if (count > static_cast<std::size_t>(kSoundfileParts)) {
            reportUnusedSoundfiles(count);
            count = kSoundfileParts;
        }

        int channels = 1;
        // Counted wide: offsets are 32-bit, so a longer total cannot be laid out at all.
        std::int64_t total = 0;
        for (std::size_t part = 0; part < count; part++) {
            int file_channels = 1;
            int length = kEmptyPartLength;
            if (path_name_list[part] != kEmptySoundName) {
                getParamsFile(path_name_list[part], file_channels, length);
            }
            channels = std::max(channels, file_channels);
            total += std::max(length, 0);
        }
        total += static_cast<std::int64_t>(kSoundfileParts - count) * kEmptyPartLength;
        if (total > INT_MAX) {
            return nullptr;
        }

        // Owned until complete, so that a failure while filling frees what was allocated.
        std::unique_ptr<Soundfile> soundfile(createSoundfile(channels, static_cast<int>(total), max_chan));
        int offset = 0;
        for (std::size_t part = 0; part < count; part++) {
            if (path_name_list[part] == kEmptySoundName) {
                emptyFile(soundfile.get(), static_cast<int>(part), offset, max_chan);
            } else {
                readFile(soundfile.get(), path_name_list[part], static_cast<int>(part), offset, max_chan);
            }
        }
        for (int part = static_cast<int>(count); part < kSoundfileParts; part++) {
            emptyFile(soundfile.get(), part, offset, max_chan);
        }

        // Every slot holds an array, so a processor can read any channel without testing the count.
        for (int chan = soundfile->fChannels; chan < max_chan; chan++) {
            soundfile->fBuffers[chan] = soundfile->fBuffers[chan % soundfile->fChannels];
        }
        return soundfile.release();
    } catch (...) {
        return nullptr;
    }
}

Soundfile* SoundfileReader::createSoundfile(int channels, int length, int max_chan) {
    auto soundfile = std::make_unique<Soundfile>();
    soundfile->fBuffers = new float*[static_cast<std::size_t>(max_chan)]();
    // A file with more channels than slots keeps its first max_chan channels.
    const int owned = std::min(channels, max_chan);
    // Counted as they are made, so that the destructor frees exactly the arrays that exist.
    soundfile->fChannels = 0;
    while (soundfile->fChannels < owned) {
        soundfile->fBuffers[soundfile->fChannels] = new float[static_cast<std::size_t>(length)]();
        soundfile->fChannels++;
    }
    soundfile->fTotalLength = length;
    return soundfile.release();
}

void SoundfileReader::emptyFile(Soundfile* soundfile, int part, int& offset, int /*max_chan*/) {
    // Shorter only if the files changed between measuring and reading and left too little room.
    const int length = std::clamp(soundfile->fTotalLength - offset, 0, kEmptyPartLength);
    soundfile->fLength[part] = length;
    soundfile->fSampleRate[part] = kEmptyPartRate;
    soundfile->fOffset[part] = offset;
    offset += length;
}
