/*
 * Checks how a list of sound files becomes one Soundfile. Tests write files of known samples to
 * the fixture's folder, in some cases resolve names with checkFile or checkFiles, and hand the
 * paths to createSoundfile. The expect helpers then compare offsets, lengths, rates, samples and
 * channel pointers with what the list should give. Two reader subclasses override steps of the
 * build, to change a file between measuring and reading and to fail while filling. Error messages
 * are checked by capturing stderr around the calls, one capture at a time.
 */
#include "sound/DefaultSound.h"
#include "sound/LibsndfileReader.h"

#include "SoundFiles.h"

#include <sndfile.h>

#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

constexpr int kFloatWav = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
constexpr int kFlac16 = SF_FORMAT_FLAC | SF_FORMAT_PCM_16;

// The search resumes one character after each match, so overlapping matches count too: "aa" occurs
// twice in "aaa".
int countOf(const std::string& text, const std::string& needle) {
    int count = 0;
    for (std::size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) {
        count++;
    }
    return count;
}

// What every built resource keeps: parts end to end over the whole arrays, one array per owned
// channel, and every further slot on the array of its channel modulo the owned count.
void expectLaidOut(const Soundfile& sound) {
    // The running sum of lengths is the offset each part must have, so a gap or an overlap shows
    // at the first part after it. Lengths 1000 and 500 demand offsets 0, 1000 and 1500.
    int offset = 0;
    for (int part = 0; part < kSoundfileParts; part++) {
        // ASSERT in a void helper leaves only the helper; the calling test carries on with its
        // next line.
        ASSERT_EQ(sound.fOffset[part], offset) << "part " << part;
        offset += sound.fLength[part];
    }
    EXPECT_EQ(offset, sound.fTotalLength);
    for (int chan = 0; chan < kSoundfileMaxChannels; chan++) {
        ASSERT_NE(sound.fBuffers[chan], nullptr) << "slot " << chan;
        EXPECT_EQ(sound.fBuffers[chan], sound.fBuffers[chan % sound.fChannels]) << "slot " << chan;
    }
    // A resource with one owned channel has no pair to compare, so this loop does nothing for it.
    for (int chan = 1; chan < sound.fChannels; chan++) {
        EXPECT_NE(sound.fBuffers[chan], sound.fBuffers[chan - 1]) << "slot " << chan;
    }
}

void expectPart(const Soundfile& sound, int part, int offset, int length, int rate) {
    EXPECT_EQ(sound.fOffset[part], offset) << "part " << part;
    EXPECT_EQ(sound.fLength[part], length) << "part " << part;
    EXPECT_EQ(sound.fSampleRate[part], rate) << "part " << part;
}

// The part's frames on the slot are the file channel's test samples, or silence for -1.
void expectSamples(const Soundfile& sound, int part, int slot, int file_channel) {
    // A slot's array runs through all the parts, so the part's offset must be added before its
    // frames can be counted from 0.
    const float* samples = sound.fBuffers[slot] + sound.fOffset[part];
    for (int frame = 0; frame < sound.fLength[part]; frame++) {
        const float expected = file_channel < 0 ? 0.0f : testSample(file_channel, frame);
        // The comparison is exact, so the test samples must come back unchanged from 16-bit FLAC
        // as well as from float WAV.
        ASSERT_EQ(samples[frame], expected) << "part " << part << " slot " << slot << " frame " << frame;
    }
}

// Looks at slot 0 only; a test that cares about silence on a higher channel calls expectSamples
// for that slot itself.
void expectEmptyPart(const Soundfile& sound, int part, int offset) {
    expectPart(sound, part, offset, kEmptyPartLength, kEmptyPartRate);
    expectSamples(sound, part, 0, -1);
}

// GoogleTest builds a new fixture for each test, so no reader state passes from one test to the
// next.
class Reader : public testing::Test {
protected:
    SoundFolder fFolder;
    LibsndfileReader fReader;
};

TEST(DefaultSound, IsTheEmptyListLayout) {
    ASSERT_NE(defaultsound, nullptr);
    EXPECT_EQ(defaultsound->fChannels, 1);
    // This is 256 parts of 1024 frames, the value of kEmptyPartLength that the checks below agree
    // with.
    EXPECT_EQ(defaultsound->fTotalLength, 262144);
    expectLaidOut(*defaultsound);
    for (int part = 0; part < kSoundfileParts; part++) {
        expectEmptyPart(*defaultsound, part, kEmptyPartLength * part);
    }
}

TEST_F(Reader, LaysStereoAndMonoFilesEndToEnd) {
    const std::string stereo = fFolder.write("stereo.wav", kFloatWav, 2, 48000, 1000);
    const std::string mono = fFolder.write("mono.flac", kFlac16, 1, 22050, 500);

    // The unique_ptr takes ownership of the returned resource, which is deleted when the test
    // ends, even after a failed ASSERT.
    const std::unique_ptr<Soundfile> sound(fReader.createSoundfile({stereo, mono}, kSoundfileMaxChannels));
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->fChannels, 2);
    // Two files fill two of the 256 parts and the other 254 are empty ones: 1500 + 254 * 1024 =
    // 261596 frames.
    EXPECT_EQ(sound->fTotalLength, 1500 + 254 * kEmptyPartLength);
    expectLaidOut(*sound);

    expectPart(*sound, 0, 0, 1000, 48000);
    expectSamples(*sound, 0, 0, 0);
    expectSamples(*sound, 0, 1, 1);
    expectPart(*sound, 1, 1000, 500, 22050);
    expectSamples(*sound, 1, 0, 0);
    // A file with fewer channels than the resource leaves the higher ones silent, not copied.
    expectSamples(*sound, 1, 1, -1);
    expectEmptyPart(*sound, 2, 1500);
    expectSamples(*sound, 2, 1, -1);
    // Parts 2 to 254 are 253 empty parts, so the last one starts at 1500 + 253 * 1024 = 260572 and
    // ends exactly at the total, 261596.
    expectEmptyPart(*sound, 255, 1500 + 253 * kEmptyPartLength);

    // With two owned channels, 5 % 2 is 1 and 6 % 2 is 0.
    EXPECT_EQ(sound->fBuffers[5], sound->fBuffers[1]);
    EXPECT_EQ(sound->fBuffers[6], sound->fBuffers[0]);
}

// A name nothing resolves, and a resolved file gone by the time it is read, both become an empty
// part; the files after them keep their part numbers.
TEST_F(Reader, UnreadableNameBecomesAnEmptyPartInItsPlace) {
    const std::string first = fFolder.write("first.wav", kFloatWav, 2, 48000, 300);
    const std::string third = fFolder.write("third.flac", kFlac16, 1, 22050, 200);

    // The message about the missing name is expected here, so it is captured and dropped. The
    // capture must be ended before the loop below starts another.
    testing::internal::CaptureStderr();
    const std::vector<std::string> resolved =
        fReader.checkFiles({fFolder.path().string()}, {"first.wav", "missing.wav", "third.flac"});
    testing::internal::GetCapturedStderr();
    // The placeholder keeps the list at three entries. This is an ASSERT because the first case
    // below builds from this list.
    ASSERT_EQ(resolved, (std::vector<std::string>{first, kEmptySoundName, third}));

    struct Case {
        const char* what;
        std::vector<std::string> paths;
        int cannot_open_lines; // measuring and reading each say so
    };
    // The placeholder in the first row is not opened, so it gives no message. The second row's
    // path looks resolved, and its absence is noticed only on opening.
    const Case cases[] = {
        {"never found", resolved, 0},
        {"gone before reading", {first, (fFolder.path() / "gone.wav").string(), third}, 2},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing::internal::CaptureStderr();
        const std::unique_ptr<Soundfile> sound(fReader.createSoundfile(c.paths, kSoundfileMaxChannels));
        const std::string err = testing::internal::GetCapturedStderr();
        ASSERT_NE(sound, nullptr);
        EXPECT_EQ(countOf(err, "ERROR : cannot open '"), c.cannot_open_lines) << err;
        // The stereo first file sets the count; neither the empty part nor the mono file lowers
        // it.
        EXPECT_EQ(sound->fChannels, 2);
        expectLaidOut(*sound);
        expectPart(*sound, 0, 0, 300, 48000);
        expectEmptyPart(*sound, 1, 300);
        // The third file starts at 300 + 1024 = 1324. Had the middle name been dropped, it would
        // be part 1 at offset 300.
        expectPart(*sound, 2, 300 + kEmptyPartLength, 200, 22050);
        expectSamples(*sound, 2, 0, 0);
        expectSamples(*sound, 2, 1, -1);
    }
}

TEST_F(Reader, ResolvesANameAsGivenThenInEachDirectory) {
    const std::string tone = fFolder.write("tone.wav", kFloatWav, 1, 8000, 10);
    const std::string folder = fFolder.path().string();

    struct Case {
        std::vector<std::string> directories;
        std::string name;
        std::string resolved;
        std::vector<std::string> failed; // every path tried in vain, in order
    };
    // The bare name is tried before any directory, so the second row fails on "tone.wav" and
    // "/no/such/folder/tone.wav" before it succeeds in the third place. That needs a working
    // directory without a tone.wav or absent.wav of its own.
    const Case cases[] = {
        {{""}, tone, tone, {}},
        {{"/no/such/folder", folder},
         "tone.wav",
         folder + "/tone.wav",
         {"tone.wav", "/no/such/folder/tone.wav"}},
        {{""}, "absent.wav", "", {"absent.wav", "/absent.wav"}},
        {{}, "absent.wav", "", {"absent.wav"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::internal::CaptureStderr();
        EXPECT_EQ(fReader.checkFile(c.directories, c.name), c.resolved);
        const std::string err = testing::internal::GetCapturedStderr();
        // Finding each expected message does not exclude others; the two counts after the loop do,
        // and the second also requires each message to end its line with a closing parenthesis.
        for (const std::string& path : c.failed) {
            EXPECT_NE(err.find("ERROR : cannot open '" + path + "' ("), std::string::npos) << err;
        }
        EXPECT_EQ(countOf(err, "ERROR : cannot open '"), static_cast<int>(c.failed.size())) << err;
        EXPECT_EQ(countOf(err, ")\n"), static_cast<int>(c.failed.size())) << err;
    }
}

TEST_F(Reader, FileOfMoreChannelsThanSlotsKeepsTheFirstOnes) {
    // libsndfile delivers samples interleaved, 70 to a frame here. The surplus ones must be
    // stepped over, or channels would shift from the second frame on.
    const std::string wide = fFolder.write("wide.wav", kFloatWav, 70, 48000, 1500);

    const std::unique_ptr<Soundfile> sound(fReader.createSoundfile({wide}, kSoundfileMaxChannels));
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->fChannels, kSoundfileMaxChannels);
    expectLaidOut(*sound);
    expectPart(*sound, 0, 0, 1500, 48000);
    for (int chan = 0; chan < kSoundfileMaxChannels; chan++) {
        expectSamples(*sound, 0, chan, chan);
    }
}

TEST_F(Reader, ListLongerThanThePartsUsesTheFirstParts) {
    // 255 placeholders and two files make 257 entries: last.flac has index 255, the last usable
    // part, and dropped.wav has index 256.
    std::vector<std::string> paths(kSoundfileParts - 1, kEmptySoundName);
    paths.push_back(fFolder.write("last.flac", kFlac16, 1, 22050, 700));
    paths.push_back(fFolder.write("dropped.wav", kFloatWav, 2, 48000, 900));

    testing::internal::CaptureStderr();
    const std::unique_ptr<Soundfile> sound(fReader.createSoundfile(paths, kSoundfileMaxChannels));
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_NE(sound, nullptr);
    EXPECT_NE(err.find("only the first 256 of 257 sound files are used"), std::string::npos) << err;
    // The dropped stereo file is not even measured.
    EXPECT_EQ(sound->fChannels, 1);
    expectLaidOut(*sound);
    // The 255 empty parts before it put the file at 255 * 1024 = 261120.
    expectPart(*sound, 255, 255 * kEmptyPartLength, 700, 22050);
    expectSamples(*sound, 255, 0, 0);
}

// Rewrites its file longer and wider right after measuring it, as a program still recording it
// would: the read must stay inside the arrays sized by the measurement.
class GrowingFileReader : public LibsndfileReader {
public:
    // Only a reference is kept, so the folder must outlive the reader.
    explicit GrowingFileReader(const SoundFolder& folder) : fFolder(folder) {}
    void getParamsFile(const std::string& path, int& channels, int& length) override {
        // Measuring comes first, so the caller is told one channel and 100 frames while the file
        // on disk then has two channels and 300000 frames.
        LibsndfileReader::getParamsFile(path, channels, length);
        fFolder.write("growing.wav", kFloatWav, 2, 48000, 300000);
    }

private:
    const SoundFolder& fFolder;
};

TEST_F(Reader, FileThatGrowsAfterMeasuringStaysInsideTheArrays) {
    const std::string growing = fFolder.write("growing.wav", kFloatWav, 1, 48000, 100);
    GrowingFileReader reader(fFolder);

    const std::unique_ptr<Soundfile> sound(reader.createSoundfile({growing}, kSoundfileMaxChannels));
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->fChannels, 1);
    // The size comes from the measurement: 100 + 255 * 1024 = 261220 frames, fewer than the 300000
    // now in the file.
    EXPECT_EQ(sound->fTotalLength, 100 + 255 * kEmptyPartLength);
    expectLaidOut(*sound);
    // The read goes on past the measured 100 frames and is cut at the end of the arrays. No room
    // is left, so the last part has length 0 and, by expectLaidOut, starts at the total.
    EXPECT_EQ(sound->fLength[0], sound->fTotalLength);
    expectSamples(*sound, 0, 0, 0);
    EXPECT_EQ(sound->fLength[255], 0);
}

// Memory that runs out while the parts are filled cannot be provoked safely with real files.
class OutOfMemoryReader : public SoundfileReader {
public:
    bool checkFile(const std::string&) override { return true; }
    void getParamsFile(const std::string&, int& channels, int& length) override {
        // Sizes above zero give createSoundfile arrays to make before readFile throws.
        channels = 4;
        length = 1000;
    }
    void readFile(Soundfile*, const std::string&, int, int&, int) override { throw std::bad_alloc(); }
};

TEST(ReaderFailure, OutOfMemoryWhileFillingGivesNoResourceAndFreesWhatWasMade) {
    OutOfMemoryReader reader;
    // The exception must be caught inside createSoundfile: the caller sees a null result, not a
    // throw.
    EXPECT_EQ(reader.createSoundfile({"any.wav"}, kSoundfileMaxChannels), nullptr);
}

} // namespace
