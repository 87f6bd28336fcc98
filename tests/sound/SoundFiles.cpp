/*
 * Makes the sound files that the loading tests read back, inside a temporary folder that lives as
 * long as its SoundFolder. write fills a file with testSample values through libsndfile, and
 * writeAnnouncing starts from such a file and then patches its header and length.
 */
#include "SoundFiles.h"

#include <sndfile.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

float testSample(int channel, int frame) {
    // For arguments from zero up the numerator stays within -1000..1000: channel 1, frame 5 gives
    // 166 - 1000 = -834.
    return static_cast<float>((frame * 7 + channel * 131) % 2001 - 1000) / 32768.0f;
}

SoundFolder::SoundFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "sound_tests_XXXXXX").string();
    // mkdtemp replaces the X characters in place, so the path is stored only after the call.
    if (!::mkdtemp(pattern.data())) {
        ADD_FAILURE() << "cannot make a folder from " << pattern;
    }
    fPath = pattern;
}

SoundFolder::~SoundFolder() {
    std::error_code ignored;
    // The error_code overload reports a failed removal without throwing from the destructor.
    std::filesystem::remove_all(fPath, ignored);
}

std::string SoundFolder::write(const std::string& name, int format, int channels, int rate,
                               int frames) const {
    const std::string file = (fPath / name).string();
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE* sound = sf_open(file.c_str(), SFM_WRITE, &info);
    if (!sound) {
        ADD_FAILURE() << "cannot write " << file << ": " << sf_strerror(nullptr);
        return file;
    }
    std::vector<float> interleaved(static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels));
    for (int frame = 0; frame < frames; frame++) {
        for (int chan = 0; chan < channels; chan++) {
            // Samples are interleaved: with 2 channels, frame 3 of channel 1 lands at index 7.
            interleaved[static_cast<std::size_t>(frame * channels + chan)] = testSample(chan, frame);
        }
    }
    EXPECT_EQ(sf_writef_float(sound, interleaved.data(), frames), frames) << file;
    sf_close(sound);
    return file;
}

std::string SoundFolder::writeAnnouncing(const std::string& name, std::uint32_t frames) const {
    const std::string file = write(name, SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 1, 8000, 16);
    std::fstream sound(file, std::ios::in | std::ios::out | std::ios::binary);
    const std::string header((std::istreambuf_iterator<char>(sound)), std::istreambuf_iterator<char>());
    // The search starts past the 12 bytes of RIFF id, size and WAVE id.
    const std::size_t data = header.find("data", 12);
    if (data == std::string::npos) {
        ADD_FAILURE() << "no data chunk in " << file;
        return file;
    }
    // Little-endian, as every size in a WAV header.
    char size[4];
    for (int byte = 0; byte < 4; byte++) {
        // 0x80000100 is stored as the bytes 00 01 00 80.
        size[byte] = static_cast<char>((frames >> (8 * byte)) & 0xFF);
    }
    sound.clear();
    sound.seekp(static_cast<std::streamoff>(data + 4));
    sound.write(size, 4);
    sound.close();
    // The samples begin 8 bytes after the chunk id, and 8-bit mono takes one byte per frame.
    std::filesystem::resize_file(file, data + 8 + frames);
    return file;
}
