// Sound files as a hostile or careless processor names them: headers that claim far more frames
// than the file holds, names that are no regular files, and lists of thousands of names.
#include "sound/LibsndfileReader.h"
#include "sound/SoundUI.h"

#include "FifoWithoutWriter.h"
#include "SoundFiles.h"
#include "support/SoundHeaderLies.h"

#include <sndfile.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

std::string contentOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeContent(const std::string& path, const std::string& content) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
}

sf_count_t claimedFrames(const std::string& path) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    sf_close(file);
    return file ? info.frames : -1;
}

// What libsndfile really decodes from the file, to its end.
sf_count_t decodedFrames(const std::string& path) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    std::vector<float> block(1024 * static_cast<std::size_t>(info.channels));
    sf_count_t frames = 0;
    for (sf_count_t got = 1; file && got > 0; frames += got) {
        got = sf_readf_float(file, block.data(), 1024);
    }
    sf_close(file);
    return frames;
}

struct LyingCase {
    const char* what;
    const char* name;
    int format;
    std::string (*lie)(const std::string&);
};

class Untrusted : public testing::Test {
protected:
    SoundFolder fFolder;
    LibsndfileReader fReader;
};

// Measured by what decodes, not by the header: nothing is allocated for the frames that are not
// there (10^8 claimed frames would take 400 MB), and the part holds the frames the file gave.
TEST_F(Untrusted, HeaderClaimingMoreFramesThanTheFileHoldsGetsWhatItHolds) {
    const LyingCase cases[] = {
        {"FLAC", "lie.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16,
         [](const std::string& flac) { return claimFlacFrames(flac, 100000000); }},
        {"MP3", "lie.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III,
         [](const std::string& mp3) { return claimMp3Frames(mp3, 200000); }},
    };
    for (const LyingCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string honest = fFolder.write(std::string("honest_") + c.name, c.format, 1, 8000, 3000);
        const std::string lying = (fFolder.path() / c.name).string();
        writeContent(lying, c.lie(contentOf(honest)));
        ASSERT_GT(claimedFrames(lying), 10000000) << "the header must lie for the test to mean anything";
        const sf_count_t frames = decodedFrames(lying);
        ASSERT_GE(frames, 3000);
        ASSERT_LT(frames, 4000);

        const std::unique_ptr<Soundfile> sound(fReader.createSoundfile({lying}, kSoundfileMaxChannels));
        ASSERT_NE(sound, nullptr);
        EXPECT_EQ(sound->fLength[0], frames);
        EXPECT_EQ(sound->fTotalLength, frames + 255 * kEmptyPartLength);
        EXPECT_EQ(sound->fOffset[1], frames);
        EXPECT_NE(sound->fBuffers[0][frames / 2], 0.0f) << "the frames are the file's";

        // Read into room enough for the claim, the part still ends where the file's frames do.
        std::unique_ptr<Soundfile> roomy(fReader.createSoundfile(1, 20000, kSoundfileMaxChannels));
        int offset = 0;
        fReader.readFile(roomy.get(), lying, 0, offset, kSoundfileMaxChannels);
        EXPECT_EQ(roomy->fLength[0], frames);
        EXPECT_EQ(offset, frames);
    }
}

// A FIFO blocked the opening for ever; a directory or a device is no sound file either. Each is
// unopenable, with the cannot-open line, and becomes an empty part.
TEST_F(Untrusted, NamesThatAreNoRegularFilesCannotBeOpened) {
    const FifoWithoutWriter fifo(fFolder.path() / "pipe.wav");
    for (const std::string& path : {fifo.path(), fFolder.path().string(), std::string("/dev/zero")}) {
        SCOPED_TRACE(path);
        bool opened = true;
        std::unique_ptr<Soundfile> sound;
        testing::internal::CaptureStderr();
        const bool prompt = fifo.returnsPromptly([&] {
            opened = fReader.checkFile(path);
            sound.reset(fReader.createSoundfile({path}, kSoundfileMaxChannels));
        });
        const std::string err = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(prompt) << "the opening blocked";
        EXPECT_FALSE(opened);
        EXPECT_NE(err.find("ERROR : cannot open '" + path + "' (not a regular file)\n"), std::string::npos)
            << err;
        ASSERT_NE(sound, nullptr);
        EXPECT_EQ(sound->fLength[0], kEmptyPartLength);
    }
}

// Only the names the resource has parts for are even opened.
TEST_F(Untrusted, LongListOpensOnlyTheNamesItUses) {
    std::string url = "{";
    for (int i = 0; i < 3000; i++) {
        url += (i ? ";'" : "'") + (fFolder.path() / ("missing_" + std::to_string(i) + ".wav")).string() + "'";
    }
    url += "}";
    SoundUI loader{SoundUI::getBinaryPath("")};
    Soundfile* zone = nullptr;
    testing::internal::CaptureStderr();
    loader.addSoundfile("sound", url.c_str(), &zone);
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_NE(zone, nullptr);
    std::size_t lines = 0;
    for (std::size_t at = err.find("ERROR : cannot open '"); at != std::string::npos;
         at = err.find("ERROR : cannot open '", at + 1)) {
        lines++;
    }
    // Each used name is tried as given and from the root.
    EXPECT_EQ(lines, 2u * kSoundfileParts);
    EXPECT_NE(err.find("only the first 256 of 3000 sound files are used"), std::string::npos);
    EXPECT_EQ(err.find("missing_256.wav"), std::string::npos);
}

} // namespace
