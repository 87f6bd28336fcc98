// Turns a list of sound file names into one resource; the file format is its subclasses' business.
#pragma once

#include "sound/Soundfile.h"

#include <cstddef>
#include <string>
#include <vector>

// The line that says a list names more files than a resource has parts, and which are used.
void reportUnusedSoundfiles(std::size_t count);

// Runs on the thread that builds the processor's interface, before processing starts.
class SoundfileReader {
public:
    // True when the file at path can be opened for reading.
    virtual bool checkFile(const std::string& path) = 0;
    // The file's channel count and its length in frames.
    virtual void getParamsFile(const std::string& path, int& channels, int& length) = 0;
    // Fills the part from the file, from frame offset on, and advances offset past it.
    virtual void readFile(Soundfile* soundfile, const std::string& path, int part, int& offset,
                          int max_chan) = 0;
    virtual ~SoundfileReader() = default;

    // The name itself when it opens, else the first directory + "/" + name that does, else "".
    std::string checkFile(const std::vector<std::string>& directories, const std::string& name);
    // One resolved path per name, kEmptySoundName where a name resolved to nothing.
    std::vector<std::string> checkFiles(const std::vector<std::string>& directories,
                                        const std::vector<std::string>& names);

    // One part per path, then empty parts up to kSoundfileParts; the channel slots up to max_chan
    // are filled by aliasing. Null when the resource cannot be built (out of memory included).
    Soundfile* createSoundfile(const std::vector<std::string>& path_name_list, int max_chan);
    // A record with max_chan slots of which the first min(channels, max_chan) own zeroed arrays of
    // length frames. Throws std::bad_alloc when memory runs out.
    Soundfile* createSoundfile(int channels, int length, int max_chan);

    // Makes the part an empty part at offset and advances offset past it; writes no samples.
    void emptyFile(Soundfile* soundfile, int part, int& offset, int max_chan);
};
