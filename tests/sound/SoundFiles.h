// Real sound files written with libsndfile into a folder of the test's own.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

// The sample every test file holds at (channel, frame): distinct per channel and frame, and exact
// in 16-bit PCM so that lossless formats read it back unchanged.
float testSample(int channel, int frame);

// A folder under the temporary directory, removed with everything in it at the end of its life.
class SoundFolder {
public:
    SoundFolder();
    ~SoundFolder();
    SoundFolder(const SoundFolder&) = delete;
    SoundFolder& operator=(const SoundFolder&) = delete;

    const std::filesystem::path& path() const { return fPath; }

    // Writes frames of testSample in the given libsndfile format (e.g. WAV | FLOAT, FLAC | PCM_16);
    // returns the file's full path.
    std::string write(const std::string& name, int format, int channels, int rate, int frames) const;
    // An 8-bit mono WAV file whose header announces `frames` frames, made sparse so that even a
    // length beyond 32 bits takes no room on disk.
    std::string writeAnnouncing(const std::string& name, std::uint32_t frames) const;

private:
    std::filesystem::path fPath;
};
