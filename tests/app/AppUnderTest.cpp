#include "AppUnderTest.h"

#include <unistd.h>

#include <regex>
#include <sstream>

std::vector<std::string> ownLines(const std::string& output) {
    std::vector<std::string> lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("Morva is Running =", 0) == 0 || line.rfind("encAdd[", 0) == 0) {
            lines.push_back(line);
        }
    }
    return lines;
}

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
    std::error_code ignored;
    std::filesystem::remove_all(fPath, ignored);
}

std::unique_ptr<ChildProcess> AppUnderTest::launch(const std::vector<std::string>& arguments,
                                                   std::vector<std::string> environment,
                                                   const std::string& directory) {
    environment.push_back("ASAN_OPTIONS=detect_leaks=0");
    std::vector<std::string> argv = {DOMEGAUGE_APP};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return std::make_unique<ChildProcess>(argv, directory, environment);
}

Window AppUnderTest::waitForWindow(ChildProcess& app, const std::string& title) {
    const auto window = probe.find(title, kStartMs);
    EXPECT_TRUE(window.has_value()) << app.output() << app.errors();
    return window.value_or(0);
}

void AppUnderTest::closeAndExpectCleanEnd(ChildProcess& app, Window window) {
    ASSERT_TRUE(probe.requestClose(window));
    const auto status = app.waitForExit(kStartMs);
    ASSERT_TRUE(status.has_value()) << "still running or killed: " << app.errors();
    EXPECT_EQ(*status, 0) << app.errors();
    const auto lines = ownLines(app.output());
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "Morva is Running =0");
}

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
