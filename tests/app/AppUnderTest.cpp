/*
 * Helpers for tests that run the gauge as a child process and judge it from outside, by its
 * window, its picture and its output. A test launches the program, waits for its window and passes
 * that window to the input helpers and to the closing check. The expected ring colours come from
 * the same picture files the tests are given, and a temporary folder can hold a copy of them with
 * some left out. Several helpers record test failures themselves, so a caller may go on after one.
 */
#include "AppUnderTest.h"

#include "dome/MeterLayout.h"

#include <unistd.h>

#include <cstdlib>
#include <regex>
#include <sstream>
#include <utility>

// Keeps the program's own lines in their order and drops whatever else was printed between them.
std::vector<std::string> ownLines(const std::string& output) {
    std::vector<std::string> lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        // Searching backwards from position 0 can only match at the start of the line, so this is
        // a prefix test.
        if (line.rfind("Morva is Running =", 0) == 0 || line.rfind("encAdd[", 0) == 0) {
            lines.push_back(line);
        }
    }
    return lines;
}

// Finds a scene pixel that shows the ring's pure colour. The ring picture's centre (d, d) is laid
// on the channel's centre (cx, cy), so 5 steps left is ring pixel (d-5, d) and scene pixel (cx-5,
// cy). The channel must be a valid index into the layout.
RingPixel overRingPixel(int channel) {
    sf::Image ring;
    sf::Image labels;
    EXPECT_TRUE(ring.loadFromFile(std::string(IMAGES_DIR) + "/over.png"));
    EXPECT_TRUE(labels.loadFromFile(std::string(IMAGES_DIR) + "/labels.png"));
    const int d = static_cast<int>(ring.getSize().x / 2);
    const int cx = static_cast<int>(kMeterLayout[channel].x);
    const int cy = static_cast<int>(kMeterLayout[channel].y);
    // Outwards from the centre left, right, up and down: the first opaque pixel of the ring.
    for (const auto& [dx, dy] : {std::pair{-1, 0}, std::pair{1, 0}, std::pair{0, -1}, std::pair{0, 1}}) {
        // Staying below d keeps the reads inside a square picture: at width 100, d is 50 and the
        // last pixel read is 99.
        for (int r = 0; r < d; ++r) {
            const sf::Color p =
                ring.getPixel(static_cast<unsigned>(d + dx * r), static_cast<unsigned>(d + dy * r));
            const unsigned x = static_cast<unsigned>(cx + dx * r);
            const unsigned y = static_cast<unsigned>(cy + dy * r);
            // Only an opaque pixel has a colour unmixed with the background, and the mean must
            // exceed 100: (255, 60, 0) gives 105 and counts, (200, 50, 40) gives 96 and does not.
            if (p.a == 255 && (p.r + p.g + p.b) / 3 > 100) {
                if (labels.getPixel(x, y).a == 0) {
                    return {x, y, p};
                }
                // A number covers the ring here, so this direction is given up and the next one
                // tried.
                break;
            }
        }
    }
    ADD_FAILURE() << "no ring pixel clear of the numbers around channel " << channel;
    return {0, 0, sf::Color::Transparent};
}

// The bounds are tested first because getPixel does not check them; a scene too small counts as
// not showing the ring.
bool shows(const sf::Image& scene, const RingPixel& ring, int tolerance) {
    return ring.x < scene.getSize().x && ring.y < scene.getSize().y &&
           pixelNear(scene.getPixel(ring.x, ring.y), ring.colour, tolerance);
}

// The process id keeps test programs running side by side apart, since an unseeded rand() gives
// each the same sequence; rand() separates folders within one process. Names in leftOut must match
// whole file names, extension included.
PictureFolder::PictureFolder(const std::vector<std::string>& leftOut)
    : fPath(std::filesystem::temp_directory_path() /
            ("domegauge-pictures-" + std::to_string(getpid()) + "-" + std::to_string(rand()))) {
    std::filesystem::create_directories(fPath / "images");
    for (const auto& entry : std::filesystem::directory_iterator(IMAGES_DIR)) {
        const std::string name = entry.path().filename().string();
        if (std::find(leftOut.begin(), leftOut.end(), name) == leftOut.end()) {
            std::filesystem::copy_file(entry.path(), fPath / "images" / name);
        }
    }
}

PictureFolder::~PictureFolder() {
    // With an error code a failed removal does not throw out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(fPath, ignored);
}

std::unique_ptr<ChildProcess> AppUnderTest::launch(const std::vector<std::string>& arguments,
                                                   std::vector<std::string> environment,
                                                   const std::string& directory) {
    // In a build with AddressSanitizer, leaks found at exit would change the exit status, which
    // the closing check expects to be 0.
    environment.push_back("ASAN_OPTIONS=detect_leaks=0");
    std::vector<std::string> argv = {DOMEGAUGE_APP};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return std::make_unique<ChildProcess>(argv, directory, environment);
}

Window AppUnderTest::waitForWindow(ChildProcess& app, const std::string& title) {
    const auto window = probe.find(title, kStartMs);
    EXPECT_TRUE(window.has_value()) << app.output() << app.errors();
    // Without a window the failure is recorded and the caller receives 0.
    return window.value_or(0);
}

// The output is judged only after the exit, when the last of the program's own lines must be the
// one reporting that it stopped.
void AppUnderTest::closeAndExpectCleanEnd(ChildProcess& app, Window window) {
    ASSERT_TRUE(probe.requestClose(window));
    const auto status = app.waitForExit(kStartMs);
    ASSERT_TRUE(status.has_value()) << "still running or killed: " << app.errors();
    EXPECT_EQ(*status, 0) << app.errors();
    const auto lines = ownLines(app.output());
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "Morva is Running =0");
}

// The arguments pass through a shell, so special characters in them need quoting.
bool AppUnderTest::xdotool(const std::string& arguments) {
    return std::system(("xdotool " + arguments + " >/dev/null 2>&1").c_str()) == 0;
}

bool AppUnderTest::pressKey(Window window, const std::string& key) {
    // Without a window manager nothing gives a new window the focus, and keys go to the focus.
    const std::string id = std::to_string(window);
    // The key is sent only if the focus change succeeded.
    return xdotool("windowfocus --sync " + id) && xdotool("key --clearmodifiers " + key);
}

// The click belongs to the same command as the move, so it comes after the pointer has arrived.
bool AppUnderTest::pointAt(Window window, int x, int y, bool click) {
    return xdotool("mousemove --sync --window " + std::to_string(window) + " " + std::to_string(x) + " " +
                   std::to_string(y) + (click ? " click 1" : ""));
}

// Reads the rate from the program's own report: 61 frames in 2.0 s give (61 - 1) / 2.0 = 30. No
// report gives no value, while a report of zero seconds gives 0.
std::optional<double> AppUnderTest::framesPerSecond(const std::string& errors) {
    std::smatch match;
    if (!std::regex_search(errors, match, std::regex("frames drawn: ([0-9]+) in ([0-9.]+) s"))) {
        return std::nullopt;
    }
    const double frames = std::stod(match[1]);
    const double seconds = std::stod(match[2]);
    // Frames between the first and the last one drawn: the first opens the interval.
    return seconds > 0.0 ? (frames - 1.0) / seconds : 0.0;
}
