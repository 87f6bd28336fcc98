#include "JackTestServer.h"
#include "JackTestClient.h"

#include <jack/jack.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <random>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// libjack must never try to launch a server of its own from a test.
const bool kNoAutostart = [] {
    // This runs during static initialisation, before any test opens a client, and the last
    // argument overrides an inherited value.
    setenv("JACK_NO_START_SERVER", "1", 1);
    return true;
}();

} // namespace

namespace jacktest {

bool serverAnswers(const std::string& name) {
    jack_status_t status;
    // Opening a client shows that the server really answers, which a running process alone does
    // not. JackServerName makes the call read the name passed last.
    jack_client_t* probe = jack_client_open(uniqueClientName("probe").c_str(),
                                            static_cast<jack_options_t>(JackNoStartServer | JackServerName),
                                            &status, name.c_str());
    if (!probe) {
        return false;
    }
    jack_client_close(probe);
    return true;
}

bool sharedServerAvailable() {
    const char* name = std::getenv("JACK_DEFAULT_SERVER");
    // An unset or empty name counts as no server and is not probed.
    return kNoAutostart && name && *name && serverAnswers(name);
}

bool announcedByTestScript() {
    const char* announced = std::getenv("DOMEGAUGE_TEST_SERVERS");
    // Any text that is not empty counts, even "0".
    return announced && *announced;
}

// Names carry the process id and a random part, so that test runs on one machine never share one.
std::string uniqueServerName(const std::string& stem) {
    std::random_device seed;
    // Stem "srv" in process 4242 gives a name such as srv_4242_71093, the last number being below
    // 1000000.
    return stem + "_" + std::to_string(getpid()) + "_" + std::to_string(seed() % 1000000);
}

bool serverRunning(const std::string& name) {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", ignored)) {
        std::ifstream file(entry.path() / "cmdline", std::ios::binary);
        std::vector<std::string> args;
        // The kernel separates the arguments in cmdline with null characters. Entries of /proc
        // that are not processes yield no arguments and are passed over below.
        for (std::string arg; std::getline(file, arg, '\0');) {
            args.push_back(arg);
        }
        // Only the file name is compared, so both "jackd" and "/usr/bin/jackd" match.
        if (args.empty() || std::filesystem::path(args[0]).filename() != "jackd") {
            continue;
        }
        // Stopping one short of the end guarantees that an argument follows the option.
        for (std::size_t i = 1; i + 1 < args.size(); ++i) {
            if ((args[i] == "-n" || args[i] == "--name") && args[i + 1] == name) {
                return true;
            }
        }
    }
    return false;
}

bool inServerTable(const std::string& name) {
    std::ifstream file("/dev/shm/jack-shm-registry", std::ios::binary);
    const std::string table((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // Each place holds the name as a C string; a freed place holds none.
    return table.find(name + '\0') != std::string::npos;
}

} // namespace jacktest

void JackTest::SetUp() {
    if (jacktest::sharedServerAvailable()) {
        return;
    }
    if (jacktest::announcedByTestScript()) {
        FAIL() << "the test script started the JACK server '"
               << (std::getenv("JACK_DEFAULT_SERVER") ? std::getenv("JACK_DEFAULT_SERVER") : "")
               << "' but it does not answer";
    }
    GTEST_SKIP() << "no JACK test server: run scripts/test, or start a dummy jackd and export "
                    "JACK_DEFAULT_SERVER with its name";
}

PrivateJackServer::PrivateJackServer(const std::string& stem, int capturePorts, int playbackPorts,
                                     PrivateJackServerSettings settings)
    : fName(jacktest::uniqueServerName(stem)), fCapturePorts(std::to_string(capturePorts)),
      fPlaybackPorts(std::to_string(playbackPorts)), fSettings(settings) {
    // This comes before the start because leftovers under the same name would make the new server
    // fail.
    removeStaleSegments();
    fReady = start();
}

PrivateJackServer::~PrivateJackServer() {
    terminate();
    // A server that died uncleanly keeps its entry in JACK's table of eight servers, which is
    // reclaimed only when a server of the same name starts again. Unique names would leak one slot
    // per killed server, so the name is brought back once and ended cleanly.
    if (fEndedUncleanly && start()) {
        terminate();
    }
    // Cleaning comes last because removeStaleSegments does nothing while a server of this name
    // still runs.
    removeStaleSegments();
}

bool PrivateJackServer::start() {
    const std::string rate = std::to_string(fSettings.rate);
    const std::string period = std::to_string(fSettings.period);
    const std::string portMax = std::to_string(fSettings.portMax);
    std::vector<const char*> args = {"jackd", fSettings.realtime ? "-R" : "-r", "-n", fName.c_str()};
    if (fSettings.portMax > 0) {
        args.insert(args.end(), {"--port-max", portMax.c_str()});
    }
    args.insert(args.end(), {"-d", "dummy", "-r", rate.c_str(), "-p", period.c_str(), "-C",
                             fCapturePorts.c_str(), "-P", fPlaybackPorts.c_str(), nullptr});
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const int spawned =
        posix_spawnp(&fPid, "jackd", &actions, nullptr, const_cast<char**>(args.data()), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        fPid = -1;
        return false;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        if (jacktest::serverAnswers(fName)) {
            return true;
        }
        int status;
        if (waitpid(fPid, &status, WNOHANG) == fPid) {
            fPid = -1;
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

void PrivateJackServer::terminate() {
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
    fPid = -1;
    // jackd sometimes dies of SIGPIPE on its way out while a client is still attached, which skips
    // its own clean-up just as a crash would.
    fEndedUncleanly = fEndedUncleanly || !WIFEXITED(status);
}

void PrivateJackServer::kill() {
    if (fPid > 0) {
        ::kill(fPid, SIGKILL);
        int status;
        // Waiting without a limit is acceptable because a process cannot catch or ignore SIGKILL.
        waitpid(fPid, &status, 0);
        fPid = -1;
        fEndedUncleanly = true;
    }
}

bool PrivateJackServer::restart() {
    kill();
    removeStaleSegments();
    fReady = start();
    // A server starting under the name takes back the table entry the killed one kept.
    fEndedUncleanly = !fReady;
    return fReady;
}

// A jackd that died uncleanly keeps its segments, and a new server of that name then fails. A live
// server's segments are never touched.
void PrivateJackServer::removeStaleSegments() const {
    if (jacktest::serverRunning(fName)) {
        return;
    }
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/shm", ignored)) {
        // The underscore required after the name keeps srv_12_3 from matching the files of
        // srv_12_34.
        const std::string file = entry.path().filename().string();
        // The server's own segments, and the semaphores of the server and of its clients.
        if (file.starts_with("jack_" + fName + "_") ||
            (file.starts_with("jack_sem.") && file.find("_" + fName + "_") != std::string::npos)) {
            std::filesystem::remove(entry.path(), ignored);
        }
    }
}

ScopedDefaultServer::ScopedDefaultServer(const std::string& name) {
    const char* previous = std::getenv("JACK_DEFAULT_SERVER");
    fHadPrevious = previous != nullptr;
    // The value is copied because the setenv below may invalidate the pointer from getenv. The
    // separate flag tells a variable that was unset from one that was empty.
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
