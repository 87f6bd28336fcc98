// The sound file reader over libsndfile: every format libsndfile recognises by itself.
#pragma once

#include "sound/SoundfileReader.h"

#include <string>
#include <vector>

// Keeps its decoding buffer between reads, so one reader serves one thread at a time.
class LibsndfileReader : public SoundfileReader {
public:
    using SoundfileReader::checkFile;

    // Says on standard error why a file cannot be opened.
    bool checkFile(const std::string& path) override;
    // A file that cannot be opened any more measures as an empty part.
    void getParamsFile(const std::string& path, int& channels, int& length) override;
    // A file that cannot be opened any more becomes an empty part. Never writes past the
    // resource's arrays, even when the file has grown since it was measured.
    void readFile(Soundfile* soundfile, const std::string& path, int part, int& offset,
                  int max_chan) override;

private:
    // Interleaved frames of one block as libsndfile decodes them.
    std::vector<float> fBuffer;
};
