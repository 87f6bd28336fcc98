// Descriptions read the same whatever locale the process uses: here one with a decimal comma, built
// for the test because the machine may have none installed.
#include "json/JSONUIDecoder.h"
#include "json/ReadingPrimitives.h"

#include "support/RecordingUI.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <locale.h>
#include <string>
#include <unistd.h>

namespace {

constexpr const char* kCommaLocale = "de_DE.UTF-8";

class DecimalCommaLocale : public testing::Test {
protected:
    static void SetUpTestSuite() {
        sDir = std::filesystem::temp_directory_path() / ("decoder_locale_" + std::to_string(::getpid()));
        std::filesystem::create_directories(sDir);
        const std::string command =
            "localedef -i de_DE -f UTF-8 '" + (sDir / kCommaLocale).string() + "' > /dev/null 2>&1";
        if (std::system(command.c_str()) == 0) {
            setenv("LOCPATH", sDir.c_str(), 1);
        }
    }
    static void TearDownTestSuite() {
        unsetenv("LOCPATH");
        std::filesystem::remove_all(sDir);
    }

    void SetUp() override {
        if (std::setlocale(LC_ALL, kCommaLocale) == nullptr || std::strtod("0,5", nullptr) != 0.5) {
            std::setlocale(LC_ALL, "C");
            GTEST_SKIP() << "no decimal-comma locale could be made with localedef";
        }
    }
    void TearDown() override { std::setlocale(LC_ALL, "C"); }

    static std::string processNumericLocale() { return std::setlocale(LC_NUMERIC, nullptr); }

    static inline std::filesystem::path sDir;
};

const char* const kText = R"({"ui": [{"type": "hslider", "label": "s", "address": "/s",
    "init": "0.5", "min": "0.25", "max": "1.5", "step": "0.01"}]})";

// Sees, in the middle of the replay, which locale the process and this thread use.
struct LocaleWitness : RecordingUI {
    std::string processLocale;
    std::string threadDecimalPoint;
    void addHorizontalSlider(const char* label, float* zone, float init, float min, float max,
                             float step) override {
        processLocale = std::setlocale(LC_NUMERIC, nullptr);
        threadDecimalPoint = std::localeconv()->decimal_point;
        RecordingUI::addHorizontalSlider(label, zone, init, min, max, step);
    }
};

TEST_F(DecimalCommaLocale, NumbersReadWithAFullStopAndTheProcessLocaleStays) {
    EXPECT_FLOAT_EQ(STR2REAL("0.5"), 0.5f);

    JSONUIDecoder decoder(kText);
    ASSERT_EQ(decoder.fInZones.size(), 1u);
    EXPECT_FLOAT_EQ(decoder.fInZones[0], 0.5f);

    LocaleWitness witness;
    decoder.buildUserInterface(&witness);
    ASSERT_EQ(witness.calls.size(), 1u);
    const RecordedCall& slider = witness.calls[0];
    EXPECT_FLOAT_EQ(slider.init, 0.5f);
    EXPECT_FLOAT_EQ(slider.min, 0.25f);
    EXPECT_FLOAT_EQ(slider.max, 1.5f);
    EXPECT_FLOAT_EQ(slider.step, 0.01f);
    // Only the replaying thread saw the "C" locale, and only during the replay.
    EXPECT_EQ(witness.processLocale, kCommaLocale);
    EXPECT_EQ(witness.threadDecimalPoint, ".");
    EXPECT_EQ(processNumericLocale(), kCommaLocale);
    EXPECT_STREQ(std::localeconv()->decimal_point, ",");
}

TEST_F(DecimalCommaLocale, ReplayGivesTheThreadItsOwnLocaleBack) {
    // A copy of the process locale: newlocale would search LOCPATH again, which leaks in the C library.
    const locale_t comma = duplocale(LC_GLOBAL_LOCALE);
    ASSERT_NE(comma, static_cast<locale_t>(nullptr));
    std::setlocale(LC_ALL, "C");
    const locale_t previous = uselocale(comma);
    JSONUIDecoder decoder(kText);
    RecordingUI recorder;
    decoder.buildUserInterface(&recorder);
    EXPECT_EQ(uselocale(static_cast<locale_t>(nullptr)), comma);
    EXPECT_EQ(processNumericLocale(), "C");
    uselocale(previous);
    freelocale(comma);
}

} // namespace
