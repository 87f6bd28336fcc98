// The web view's address as a QR code in the window, as a phone held up to the screen reads it.
#include "dome/MeterLayout.h"

#include "AppUnderTest.h"
#include "QrPicture.h"

#include <SFML/Graphics/Image.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// One launch of the program. `web` picks the branch of the test, so it must agree with whether
// `arguments` holds --web.
struct QrWindowCase {
    const char* name;
    std::vector<std::string> arguments;
    bool web;
};

// gtest finds this by argument-dependent lookup and prints the case's name in a failure instead of
// its raw bytes.
void PrintTo(const QrWindowCase& c, std::ostream* os) {
    *os << c.name;
}

// Port 0 lets the system pick a free port, so the test has to read the real address from the
// program's output.
const QrWindowCase kQrWindows[] = {
    {"with the web view", {"--web", "127.0.0.1:0"}, true},
    {"without it: only a note", {}, false},
};

class QrCodeWindow : public AppUnderTest, public testing::WithParamInterface<QrWindowCase> {
protected:
    // What zbarimg reads in the window now.
    std::optional<std::string> codesShown(Window window) {
        std::this_thread::sleep_for(300ms); // the key's frame
        const auto shot = probe.capture(window);
        EXPECT_TRUE(shot.has_value());
        // The process id keeps test programs that run side by side from overwriting each other's
        // picture.
        const fs::path file =
            fs::temp_directory_path() / ("dg_qr_window_" + std::to_string(getpid()) + ".png");
        if (!shot || !shot->saveToFile(file.string())) {
            return std::nullopt;
        }
        auto codes = readQrCodes(file);
        fs::remove(file);
        return codes;
    }
};

TEST_P(QrCodeWindow, QShowsTheAddressAsACodeUntilPressedAgain) {
    const QrWindowCase& c = GetParam();
    auto app = launch(c.arguments);
    ASSERT_TRUE(app->waitForOutput("Morva is Running =1\n", kStartMs)) << app->output() << app->errors();
    std::string address;
    if (c.web) {
        ASSERT_TRUE(app->waitForOutput("web view: http://127.0.0.1:", kStartMs)) << app->output();
        const std::string& output = app->output();
        const std::size_t at = output.find("http://127.0.0.1:");
        address = output.substr(at, output.find('\n', at) - at);
    }
    const Window window = waitForWindow(*app);
    ASSERT_NE(window, 0u);
    // Taken before any key, as the picture the note is measured against further down.
    const auto before = probe.capture(window);
    ASSERT_TRUE(before.has_value());
    EXPECT_EQ(codesShown(window), std::nullopt) << "a code before Q";

    ASSERT_TRUE(pressKey(window, "q"));
    if (c.web) {
        // zbarimg ends each code with a newline. Comparing the whole text also rules out a second
        // code in the window.
        EXPECT_EQ(codesShown(window), address + "\n");
        fs::create_directories(SCREENSHOT_DIR);
        if (const auto shot = probe.capture(window)) {
            shot->saveToFile(std::string(SCREENSHOT_DIR) + "/domeGauge64-qr.png");
        }
    } else {
        EXPECT_EQ(codesShown(window), std::nullopt);
        const auto note = probe.capture(window);
        ASSERT_TRUE(note.has_value());
        // The bottom 40 rows, less 150 pixels at either side: changes elsewhere in the window do
        // not count towards the note.
        const sf::IntRect bottom(150, kWindowHeight - 40, kWindowWidth - 300, 40);
        EXPECT_GT(changedPixels(*before, *note, bottom), 500) << "a note that there is no web view";
    }
    ASSERT_TRUE(pressKey(window, "q"));
    EXPECT_EQ(codesShown(window), std::nullopt) << "Q again takes it away";
    closeAndExpectCleanEnd(*app, window);
}

INSTANTIATE_TEST_SUITE_P(Table, QrCodeWindow, testing::ValuesIn(kQrWindows));

} // namespace
