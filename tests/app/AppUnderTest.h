// The application run as a user runs it, for the display tests: a real JACK server, a real X
// display, its window found by title and closed as a window manager would.
#pragma once

#include "ChildProcess.h"
#include "JackDisplayTest.h"
#include "MarkPixels.h"
#include "WindowProbe.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

inline const std::string kTitle = "domeGauge64";
inline constexpr int kStartMs = 30000; // generous: sanitizer builds start slowly

// The lines the application itself writes, without the driver's notes.
std::vector<std::string> ownLines(const std::string& output);

// A folder holding images/ with the build's pictures but those named, for runs with some missing.
class PictureFolder {
public:
    explicit PictureFolder(const std::vector<std::string>& leftOut);
    ~PictureFolder();
    PictureFolder(const PictureFolder&) = delete;
    PictureFolder& operator=(const PictureFolder&) = delete;
    std::string path() const { return fPath.string(); }

private:
    std::filesystem::path fPath;
};

// A fully drawn pixel of the over ring around a channel's point that no number covers, in scene
// pixels, and the ring's colour there.
struct RingPixel {
    unsigned x;
    unsigned y;
    sf::Color colour;
};
RingPixel overRingPixel(int channel);
// Whether a picture of the scene at its own size shows that ring pixel.
bool shows(const sf::Image& scene, const RingPixel& ring, int tolerance = 6);

// Pixels inside `area` that differ between two shots of the window.
int changedPixels(const sf::Image& a, const sf::Image& b, sf::IntRect area);

class AppUnderTest : public JackDisplayTest {
protected:
    // Runs the application from a folder that holds images/, as a user would. In sanitizer builds
    // its leak check is off: the GL driver it loads leaves per-process allocations behind in code
    // already unloaded at exit, which no suppression can name. The engine and facade tests check
    // the project's own objects for leaks in process.
    std::unique_ptr<ChildProcess> launch(const std::vector<std::string>& arguments = {},
                                         std::vector<std::string> environment = {},
                                         const std::string& directory = defaultDirectory());

    static std::string defaultDirectory() { return std::filesystem::path(IMAGES_DIR).parent_path().string(); }

    Window waitForWindow(ChildProcess& app, const std::string& title = kTitle);
    void closeAndExpectCleanEnd(ChildProcess& app, Window window);

    // Runs xdotool with these arguments on the test's display: keys and clicks as a user gives them.
    static bool xdotool(const std::string& arguments);
    // Gives the window the keyboard focus and presses one key (an X key name, "r", "F11").
    static bool pressKey(Window window, const std::string& key);
    // Moves the pointer to a point of the window, in window pixels, and clicks there when asked.
    static bool pointAt(Window window, int x, int y, bool click = false);

    // The "frames drawn: N in T s" report the application gives at exit when asked.
    static std::optional<double> framesPerSecond(const std::string& errors);

    MarkPixels pixels{IMAGES_DIR};
};
