/*
 * Checks how SoundUI turns a control's sound text into a Soundfile and what it reports on stderr.
 * The Loader fixture writes two real files and puts their paths into text patterns; a test passes
 * the text to addSoundfile, then examines the zone and the captured messages. One loader serves a
 * whole test, so resources loaded earlier in that test can be shared by later calls.
 */
#include "sound/DefaultSound.h"
#include "sound/SoundUI.h"

#include "SoundFiles.h"

#include <sndfile.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kFloatWav = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
constexpr int kFlac16 = SF_FORMAT_FLAC | SF_FORMAT_PCM_16;

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    // The search resumes after the inserted text, so a replacement that contains the searched word
    // is not expanded again. The searched word must not be empty.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

std::string notAListMessage(const std::string& url) {
    return "parseMenuList2 : (" + url + ") is not a valid list !\n";
}

class Loader : public testing::Test {
protected:
    // Declared first because the files below are written into it as the members are initialised;
    // it is also destroyed last.
    SoundFolder fFolder;
    const std::string fStereo = fFolder.write("stereo.wav", kFloatWav, 2, 48000, 1000);
    const std::string fMono = fFolder.write("mono.flac", kFlac16, 1, 22050, 500);
    // The facade's directory list: names as given, then from the root.
    SoundUI fLoader{SoundUI::getBinaryPath("")};

    // Sound texts name the two files as STEREO and MONO.
    std::string url(const std::string& pattern) const {
        return replaced(replaced(pattern, "STEREO", fStereo), "MONO", fMono);
    }
};

TEST_F(Loader, ReadsBraceListsAndTakesAnythingElseAsOneName) {
    struct Case {
        const char* pattern;
        bool is_list;
        int length0, length1; // of parts 0 and 1
    };
    // A part with no file behind it has length kEmptyPartLength. Spaces, tabs and newlines around
    // the items are accepted, but an empty list or a trailing semicolon makes the whole text count
    // as one file name.
    const Case cases[] = {
        {"{'STEREO'}", true, 1000, kEmptyPartLength},
        {" { 'STEREO' ;\t'MONO'\n} ", true, 1000, 500},
        {"STEREO", false, 1000, kEmptyPartLength},
        // Not lists, so no such file either: an empty part, and still a resource of its own.
        {"{}", false, kEmptyPartLength, kEmptyPartLength},
        {"{'STEREO';}", false, kEmptyPartLength, kEmptyPartLength},
    };
    for (const Case& c : cases) {
        const std::string text = url(c.pattern);
        SCOPED_TRACE(text);
        Soundfile* zone = nullptr;
        testing::internal::CaptureStderr();
        fLoader.addSoundfile("sound", text.c_str(), &zone);
        const std::string err = testing::internal::GetCapturedStderr();

        // The message must appear exactly when the text is not a list, even if the text then loads
        // as a file name.
        EXPECT_EQ(err.find(notAListMessage(text)) != std::string::npos, !c.is_list) << err;
        ASSERT_NE(zone, nullptr);
        // A missing file still yields a resource with empty parts; the shared default sound is
        // kept for resources that cannot be built at all.
        EXPECT_NE(zone, defaultsound);
        EXPECT_EQ(zone->fLength[0], c.length0);
        EXPECT_EQ(zone->fLength[1], c.length1);
    }
}

TEST_F(Loader, NameThatIsNotAFileIsTriedAsGivenAndFromTheRoot) {
    Soundfile* zone = nullptr;
    testing::internal::CaptureStderr();
    fLoader.addSoundfile("sound", "{}", &zone);
    const std::string err = testing::internal::GetCapturedStderr();
    // The two messages show the search order: the name as given, then the name with the root in
    // front.
    EXPECT_NE(err.find("ERROR : cannot open '{}' ("), std::string::npos) << err;
    EXPECT_NE(err.find("ERROR : cannot open '/{}' ("), std::string::npos) << err;
    ASSERT_NE(zone, nullptr);
    EXPECT_EQ(zone->fSampleRate[0], kEmptyPartRate);
}

// The files are removed after the first load: a second read would find nothing and say so.
TEST_F(Loader, SameTextSharesOneResourceReadOnceAndOtherTextsDoNot) {
    const std::string braced = url("{'STEREO'}");
    const std::string bare = url("STEREO");
    Soundfile* first_braced = nullptr;
    Soundfile* first_bare = nullptr;
    testing::internal::CaptureStderr();
    fLoader.addSoundfile("a", braced.c_str(), &first_braced);
    fLoader.addSoundfile("b", bare.c_str(), &first_bare);
    testing::internal::GetCapturedStderr();
    ASSERT_NE(first_braced, nullptr);
    ASSERT_NE(first_bare, nullptr);
    // Resources are told apart by their text, not by the file, so two spellings of one path give
    // two resources.
    EXPECT_NE(first_braced, first_bare);
    std::filesystem::remove(fStereo);

    Soundfile* again_braced = nullptr;
    Soundfile* again_bare = nullptr;
    testing::internal::CaptureStderr();
    fLoader.addSoundfile("c", braced.c_str(), &again_braced);
    fLoader.addSoundfile("d", bare.c_str(), &again_bare);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(again_braced, first_braced);
    EXPECT_EQ(again_bare, first_bare);
    EXPECT_EQ(err.find("cannot open"), std::string::npos) << err;
    // The bare text is read as a list every time, so it says again that it is none.
    EXPECT_NE(err.find(notAListMessage(bare)), std::string::npos) << err;
    // The samples stay available although the file is gone.
    EXPECT_EQ(again_braced->fLength[0], 1000);
}

TEST_F(Loader, ResourceThatCannotBeBuiltGetsTheDefaultSoundAndIsTriedAgain) {
    // More frames than 32-bit offsets can lay out.
    const std::string huge = fFolder.writeAnnouncing("huge.wav", 0x80000100u);
    const std::string text = "{'" + huge + "'}";
    const std::string message = "addSoundfile : soundfile for " + text + " cannot be created !\n";

    // The second attempt must print the message again, which shows that the failure was not
    // remembered as a loaded resource.
    for (int attempt = 0; attempt < 2; attempt++) {
        SCOPED_TRACE(attempt);
        Soundfile* zone = nullptr;
        testing::internal::CaptureStderr();
        fLoader.addSoundfile("sound", text.c_str(), &zone);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(zone, defaultsound);
        EXPECT_NE(err.find(message), std::string::npos) << err;
    }
}

} // namespace
