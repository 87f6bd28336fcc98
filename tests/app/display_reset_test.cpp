#include "ChildProcess.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// An X server as most start it: without -noreset it resets each time its last client leaves, so
// a program that connects twice in a row meets the reset unless it keeps its first connection.
class ResettingXServer {
public:
    ResettingXServer()
        : fServer({XVFB, "-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp"}) {
        if (fServer.waitForOutput("\n", 10000)) {
            const std::string& out = fServer.output();
            fDisplay = ":" + out.substr(0, out.find('\n'));
        }
    }
    const std::string& display() const { return fDisplay; }

private:
    ChildProcess fServer; // ended with the test
    std::string fDisplay;
};

TEST(DisplayThatResets, EveryStartOpensTheWindow) {
    ResettingXServer server;
    ASSERT_FALSE(server.display().empty()) << "Xvfb did not start";
    const std::string directory = std::filesystem::path(IMAGES_DIR).parent_path().string();
    // No JACK server: the window still opens, with its note, and the running line follows it.
    const std::vector<std::string> environment = {
        "DISPLAY=" + server.display(), "JACK_DEFAULT_SERVER=domegauge_absent_" + std::to_string(getpid()),
        "JACK_NO_START_SERVER=1", "ASAN_OPTIONS=detect_leaks=0"};
    for (int start = 0; start < 10; ++start) {
        ChildProcess app({DOMEGAUGE_APP}, directory, environment);
        ASSERT_TRUE(app.started());
        const bool windowMade = app.waitForOutput("Morva is Running =", 30000);
        if (windowMade) {
            app.signal(SIGTERM);
        }
        const auto status = app.waitForExit(20000);
        EXPECT_TRUE(windowMade) << "start " << start << ": no window\n" << app.errors();
        EXPECT_EQ(status, 0) << "start " << start << (app.exitedBySignal() ? " (ended by a signal)" : "")
                             << "\n"
                             << app.errors();
    }
}

} // namespace
