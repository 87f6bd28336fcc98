// Layout files as a user hands them over: real files in a temporary folder, read by the program's
// reader; every refusal names the file and, where one is to blame, the loudspeaker.
#include "layout/LayoutFileReader.h"

#include "FifoWithoutWriter.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Folder of the layout files that the ShippedLayout tests read; LAYOUTS_DIR has to be something a
// path can be built from.
const std::filesystem::path kLayouts = LAYOUTS_DIR;

// One loudspeaker entry with every field; `change` replaces the text from its key to the next comma.
std::string speaker(int channel, const std::string& change = "") {
    // The values are valid as they stand, so a refusal comes only from what a test changes.
    // Entries may share azimuth and elevation, but real ones need different channels.
    std::string entry =
        R"({"Azimuth": 30.0, "Elevation": 10.0, "Radius": 2.0, "IsImaginary": false, "Channel": )" +
        std::to_string(channel) + R"(, "Gain": 1.0})";
    if (!change.empty()) {
        // The key is the text up to and including the first colon, quotes included, and must be
        // spelled as in the entry: for "Elevation": 90.5 it is "Elevation":. A key the entry lacks
        // makes replace throw std::out_of_range.
        const std::string key = change.substr(0, change.find(':') + 1);
        const std::size_t from = entry.find(key);
        // Gain is the last field, so its value ends at the closing brace instead of a comma.
        const std::size_t to = entry.find_first_of(",}", from);
        // The whole of `change` goes in, so it can carry further fields after the first: "Gain":
        // 0.5, "Colour": "red" sets the gain and adds an unknown key.
        entry.replace(from, to - from, change);
    }
    return entry;
}

// The entries are pasted in as they are, so a test can pass an empty list or something that is no
// object, such as a bare 7.
std::string document(const std::string& speakers) {
    return R"({"Name": "t", "Description": "d", "LoudspeakerLayout": {"Name": "t", "Loudspeakers": [)" +
           speakers + "]}}";
}

// Owns a folder for the length of one test and deletes it with its contents. The name depends only
// on the process id, so two objects alive at once in one process would share the folder, and the
// first to go would delete it for both.
class TemporaryFolder {
public:
    TemporaryFolder()
        : fPath(std::filesystem::temp_directory_path() / ("dg_layout_" + std::to_string(getpid()))) {
        std::filesystem::create_directories(fPath);
    }
    ~TemporaryFolder() { std::filesystem::remove_all(fPath); }
    std::string write(const std::string& name, const std::string& text) const {
        const std::filesystem::path file = fPath / name;
        // The temporary stream is destroyed at the end of this statement, which writes the file
        // out before its path is returned. Binary mode keeps the bytes exactly as given.
        std::ofstream(file, std::ios::binary) << text;
        return file.string();
    }

private:
    std::filesystem::path fPath;
};

struct RefusalCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores and
    // must differ from the other rows.
    const char* name;
    std::string text;
    std::string refusal; // what follows "FILE: "
};

void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << c.name;
}

class Refused : public testing::TestWithParam<RefusalCase> {};

TEST_P(Refused, WithOneLineNamingTheFileAndTheLoudspeaker) {
    const TemporaryFolder folder;
    const std::string path = folder.write("venue.json", GetParam().text);
    const LayoutReading reading = readLayoutFile(path);
    EXPECT_FALSE(reading.layout.has_value());
    // The path is repeated exactly as it was passed in, followed by a colon, a space and the
    // reason.
    EXPECT_EQ(reading.refusal, path + ": " + GetParam().refusal);
    EXPECT_EQ(reading.refusal.find('\n'), std::string::npos);
}

// Two valid speakers on channels 1 and 2. An entry added after them has index 2, which shows that
// the refusal counts from zero and names the faulty entry, not the first.
const std::string kTwo = speaker(1) + "," + speaker(2);

// Byte positions count from one and point past the end when the text stops too early: the 23 bytes
// of NotJson give 24 and the empty file gives 1. In TwoOnOneChannel the entries use channels 1, 2,
// 3 and 2, so index 3 is refused and index 1 is named as the earlier user. The spaces that make
// TooLarge too long are legal after a JSON document, so only its size can be the reason.
INSTANTIATE_TEST_SUITE_P(
    Files, Refused,
    testing::Values(
        RefusalCase{"NotJson", "{\"LoudspeakerLayout\": [", "not JSON (at byte 24)"},
        RefusalCase{"Empty", "", "not JSON (at byte 1)"},
        RefusalCase{"TopLevelArray", "[" + speaker(1) + "]", "no LoudspeakerLayout.Loudspeakers array"},
        RefusalCase{"NoLayout", R"({"Name": "x"})", "no LoudspeakerLayout.Loudspeakers array"},
        RefusalCase{"ListNotArray", R"({"LoudspeakerLayout": {"Loudspeakers": {}}})",
                    "no LoudspeakerLayout.Loudspeakers array"},
        RefusalCase{"EntryNotObject", document(speaker(1) + ", 7"), "Loudspeakers[1]: not an object"},
        RefusalCase{"MissingAzimuth",
                    document(kTwo + "," + R"({"Elevation": 0, "Radius": 1, "IsImaginary": false,
                    "Channel": 3, "Gain": 1})"),
                    "Loudspeakers[2]: no Azimuth"},
        RefusalCase{
            "MissingGain",
            document(R"({"Azimuth": 0, "Elevation": 0, "Radius": 1, "IsImaginary": false, "Channel": 3})"),
            "Loudspeakers[0]: no Gain"},
        RefusalCase{"ElevationAsText", document(kTwo + "," + speaker(3, R"("Elevation": "10")")),
                    "Loudspeakers[2]: Elevation is not a number"},
        RefusalCase{"ImaginaryAsNumber", document(speaker(1, R"("IsImaginary": 0)")),
                    "Loudspeakers[0]: IsImaginary is not true or false"},
        RefusalCase{"ChannelAsText", document(speaker(1, R"("Channel": "1")")),
                    "Loudspeakers[0]: Channel is not a number"},
        RefusalCase{"RadiusNull", document(kTwo + "," + speaker(3, R"("Radius": null)")),
                    "Loudspeakers[2]: Radius is not a number"},
        RefusalCase{"AzimuthInfinite", document(speaker(1) + "," + speaker(2, R"("Azimuth": 1e999)")),
                    "Loudspeakers[1]: Azimuth is not finite"},
        RefusalCase{"GainInfinite", document(speaker(1, R"("Gain": -1e400)")),
                    "Loudspeakers[0]: Gain is not finite"},
        RefusalCase{"ElevationAboveZenith", document(kTwo + "," + speaker(3, R"("Elevation": 90.5)")),
                    "Loudspeakers[2]: Elevation 90.5 is outside -90..90"},
        RefusalCase{"ElevationBelowNadir", document(speaker(1, R"("Elevation": -91)")),
                    "Loudspeakers[0]: Elevation -91 is outside -90..90"},
        RefusalCase{"ChannelZero", document(speaker(1) + "," + speaker(0)),
                    "Loudspeakers[1]: Channel 0 is outside 1..64"},
        RefusalCase{"Channel65", document(speaker(65)), "Loudspeakers[0]: Channel 65 is outside 1..64"},
        RefusalCase{"ChannelFraction", document(speaker(1, R"("Channel": 2.5)")),
                    "Loudspeakers[0]: Channel 2.5 is not a whole number"},
        RefusalCase{"TwoOnOneChannel", document(kTwo + "," + speaker(3) + "," + speaker(2)),
                    "Loudspeakers[3]: Channel 2 is Loudspeakers[1]'s too"},
        RefusalCase{"NoSpeakers", document(""), "no real loudspeaker"},
        RefusalCase{"OnlyImaginary", document(speaker(1, R"("IsImaginary": true)")), "no real loudspeaker"},
        RefusalCase{"TooManyLoudspeakers", document([] {
                        std::string list = speaker(1);
                        // One real speaker plus kMostLoudspeakers imaginary ones is one entry over
                        // the limit. The added ones are imaginary because real ones on the same
                        // channel would be refused for that instead.
                        for (std::size_t i = 1; i <= kMostLoudspeakers; ++i) {
                            list += "," + speaker(1, R"("IsImaginary": true)");
                        }
                        return list;
                    }()),
                    "more than 256 loudspeakers"},
        RefusalCase{"TooLarge", document(speaker(1)) + std::string(kLargestLayoutFile, ' '),
                    "larger than 1024 kB"}),
    [](const testing::TestParamInfo<RefusalCase>& c) { return std::string(c.param.name); });

TEST(LayoutFile, ThatCannotBeReadIsRefusedWithTheReason) {
    const LayoutReading reading = readLayoutFile("/nonexistent/venue.json");
    EXPECT_FALSE(reading.layout.has_value());
    // The words in brackets are the system's own text for a missing file.
    EXPECT_EQ(reading.refusal, "/nonexistent/venue.json: cannot be read (No such file or directory)");
}

// Opening a FIFO before looking at it waited for a writer for ever; a folder was read as a file.
TEST(LayoutFile, ThatIsNoRegularFileIsRefusedBeforeItIsRead) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("layout_not_regular_" + std::to_string(getpid()));
    // A folder with the name of a layout file: the name must not be enough to have it read.
    std::filesystem::create_directories(dir / "venue.json");
    const FifoWithoutWriter fifo(dir / "pipe.json");
    // Filled in by the lambda, so the result outlives the timed call and can be checked after the
    // clean-up.
    LayoutReading fromFifo;
    ASSERT_TRUE(fifo.returnsPromptly([&] { fromFifo = readLayoutFile(fifo.path()); }))
        << "the opening blocked";
    // Both readings have to be taken before the folder is removed; the checks after that use only
    // the stored results and the path texts.
    const LayoutReading fromFolder = readLayoutFile((dir / "venue.json").string());
    std::filesystem::remove_all(dir);
    EXPECT_FALSE(fromFifo.layout.has_value());
    EXPECT_EQ(fromFifo.refusal, fifo.path() + ": not a regular file");
    EXPECT_FALSE(fromFolder.layout.has_value());
    EXPECT_EQ(fromFolder.refusal, (dir / "venue.json").string() + ": is a directory");
}

// What a decoder's export carries beyond the plan's needs (names, descriptions, keys of later
// versions) is passed over; imaginary speakers keep their place in the list but no channel, and may
// be numbered beyond the meter's inputs, as decoders number them.
TEST(LayoutFile, IgnoresUnknownKeysAndKeepsImaginarySpeakersOutOfTheChannels) {
    const TemporaryFolder folder;
    const std::string path = folder.write(
        "venue.json", R"({"Name": "Hall", "Version": 3, "LoudspeakerLayout": {"Name": "Hall", "Extra": [1],
        "Loudspeakers": [)" +
                          speaker(64, R"("Gain": 0.5, "Colour": "red")") + "," +
                          speaker(70, R"("IsImaginary": true)") + "," + speaker(1, R"("Azimuth": -400)") +
                          "]}}");
    const LayoutReading reading = readLayoutFile(path);
    ASSERT_TRUE(reading.layout.has_value()) << reading.refusal;
    EXPECT_EQ(reading.layout->name, "Hall");
    ASSERT_EQ(reading.layout->speakers.size(), 3u);
    // The speakers keep the order of the file and are not sorted by channel: 64 comes first and 1
    // last.
    EXPECT_EQ(reading.layout->speakers[0].channel, 64);
    EXPECT_TRUE(reading.layout->speakers[1].imaginary);
    // The 70 in the file is dropped: an imaginary speaker reads as channel 0, which no real one
    // can have because theirs start at 1.
    EXPECT_EQ(reading.layout->speakers[1].channel, 0);
    EXPECT_EQ(reading.layout->speakers[2].channel, 1);
    // Azimuths have no range check and are not wrapped by the reader, so -400 arrives as written.
    // Elevations, in contrast, must lie within -90..90.
    EXPECT_EQ(reading.layout->speakers[2].azimuth, -400.0);
    EXPECT_EQ(reading.layout->speakers[2].elevation, 10.0);
}

struct TestLayout {
    const char* file;
    int real;
    int imaginary;
    // The lowest elevation among the real speakers only; an imaginary one further down does not
    // count.
    double lowest;
};

class ShippedLayout : public testing::TestWithParam<TestLayout> {};

TEST_P(ShippedLayout, ReadsWithEveryChannelOnce) {
    const LayoutReading reading = readLayoutFile((kLayouts / GetParam().file).string());
    ASSERT_TRUE(reading.layout.has_value()) << reading.refusal;
    int real = 0;
    int imaginary = 0;
    // Starts at the highest elevation the reader accepts, so no real speaker can lie above it and
    // the minimum is always one of theirs.
    double lowest = 90.0;
    for (const Speaker& s : reading.layout->speakers) {
        imaginary += s.imaginary ? 1 : 0;
        real += s.imaginary ? 0 : 1;
        lowest = s.imaginary ? lowest : std::min(lowest, s.elevation);
        // `real` already includes this speaker, so the first real one must have channel 1, the
        // second 2 and so on. Numbering without gaps or repeats is what proves that each channel
        // occurs once.
        EXPECT_EQ(s.channel, s.imaginary ? 0 : real)
            << "the test layouts number their real speakers in order";
    }
    EXPECT_EQ(real, GetParam().real);
    EXPECT_EQ(imaginary, GetParam().imaginary);
    EXPECT_EQ(lowest, GetParam().lowest);
}

INSTANTIATE_TEST_SUITE_P(Layouts, ShippedLayout,
                         testing::Values(TestLayout{"ring8.json", 8, 0, 0.0},
                                         TestLayout{"dome21.json", 21, 1, -25.0},
                                         TestLayout{"dome64.json", 64, 0, -30.0}),
                         [](const testing::TestParamInfo<TestLayout>& c) {
                             // Test names may not contain a dot, so the extension is cut off:
                             // "ring8.json" becomes "ring8".
                             const std::string file = c.param.file;
                             return file.substr(0, file.find('.'));
                         });

} // namespace
