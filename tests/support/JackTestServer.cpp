#include "JackTestServer.h"

#include <jack/jack.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

namespace {

// libjack must never try to launch a server of its own from a test.
const bool kNoAutostart = [] {
    setenv("JACK_NO_START_SERVER", "1", 1);
    return true;
}();

} // namespace

namespace jacktest {

bool serverAnswers(const std::string& name) {
    jack_status_t status;
    jack_client_t* probe = jack_client_open(
        "probe", static_cast<jack_options_t>(JackNoStartServer | JackServerName), &status, name.c_str());
    if (!probe) {
        return false;
    }
    jack_client_close(probe);
    return true;
}

bool sharedServerAvailable() {
    const char* name = std::getenv("JACK_DEFAULT_SERVER");
    return kNoAutostart && name && *name && serverAnswers(name);
}

} // namespace jacktest

void JackTest::SetUp() {
    if (!jacktest::sharedServerAvailable()) {
        GTEST_SKIP() << "no JACK test server: run scripts/test, or start a dummy jackd and export "
                        "JACK_DEFAULT_SERVER with its name";
    }
}

PrivateJackServer::PrivateJackServer(std::string name, int capturePorts, int playbackPorts)
    : fName(std::move(name)) {
    removeStaleSegments();
    const std::string capture = std::to_string(capturePorts);
    const std::string playback = std::to_string(playbackPorts);
    std::vector<const char*> args = {
        "jackd", "-r",  "-n", fName.c_str(),   "-d", "dummy",          "-r",   "48000",
        "-p",    "256", "-C", capture.c_str(), "-P", playback.c_str(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const int spawned =
        posix_spawnp(&fPid, "jackd", &actions, nullptr, const_cast<char**>(args.data()), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        fPid = -1;
        return;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        if (jacktest::serverAnswers(fName)) {
            fReady = true;
            return;
        }
        int status;
        if (waitpid(fPid, &status, WNOHANG) == fPid) {
            fPid = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

PrivateJackServer::~PrivateJackServer() {
    if (fPid <= 0) {
        return;
    }
    ::kill(fPid, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    int status;
    while (waitpid(fPid, &status, WNOHANG) != fPid) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill();
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

void PrivateJackServer::kill() {
    if (fPid > 0) {
        ::kill(fPid, SIGKILL);
        int status;
        waitpid(fPid, &status, 0);
        fPid = -1;
    }
}

// A jackd that died uncleanly keeps its segments, and a new server of that name then fails.
void PrivateJackServer::removeStaleSegments() const {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/shm", ignored)) {
        const std::string file = entry.path().filename().string();
        if (file.starts_with("jack_" + fName + "_") || file.ends_with("_" + fName + "_system") ||
            file.ends_with("_" + fName + "_freewheel")) {
            std::filesystem::remove(entry.path(), ignored);
        }
    }
}

ScopedDefaultServer::ScopedDefaultServer(const std::string& name) {
    const char* previous = std::getenv("JACK_DEFAULT_SERVER");
    fHadPrevious = previous != nullptr;
    fPrevious = previous ? previous : "";
    setenv("JACK_DEFAULT_SERVER", name.c_str(), 1);
}

ScopedDefaultServer::~ScopedDefaultServer() {
    if (fHadPrevious) {
        setenv("JACK_DEFAULT_SERVER", fPrevious.c_str(), 1);
    } else {
        unsetenv("JACK_DEFAULT_SERVER");
    }
}
