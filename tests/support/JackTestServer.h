// The JACK servers tests run against: the shared one the test script starts, or a private one.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <sys/types.h>

namespace jacktest {

// The shared test server exported by the test script (JACK_DEFAULT_SERVER), when it answers.
bool sharedServerAvailable();

// Open a probe client on the named server without ever starting one.
bool serverAnswers(const std::string& name);

// The test script exports DOMEGAUGE_TEST_SERVERS when it has started the servers the tests need;
// a test that cannot reach them then fails instead of skipping.
bool announcedByTestScript();

// STEM followed by this process's id and a random part.
std::string uniqueServerName(const std::string& stem);

// A jackd process with that server name (-n) is alive on this machine.
bool serverRunning(const std::string& name);

// The name holds one of the eight places in JACK's table of servers (in /dev/shm): a server that
// ends cleanly gives its place back, a killed one keeps it until the name starts again.
bool inServerTable(const std::string& name);

} // namespace jacktest

// Base fixture for tests that need the shared test server: skips, never hangs, when there is none;
// fails when the test script announced one that does not answer.
class JackTest : public testing::Test {
protected:
    void SetUp() override;
};

// How a private server runs: its rate, its period, the most ports it takes (0: jackd's own), and
// whether it asks for realtime scheduling (granted or not, it runs).
struct PrivateJackServerSettings {
    int rate = 48000;
    int period = 256;
    int portMax = 0;
    bool realtime = false;
};

// A dummy-backend jackd of the test's own, for layouts the shared server lacks or for killing it.
// Its name is STEM made unique to this process (see name()).
// Clients opened while it is the default (see ScopedDefaultServer) talk to it.
class PrivateJackServer {
public:
    PrivateJackServer(const std::string& stem, int capturePorts, int playbackPorts,
                      PrivateJackServerSettings settings = {});
    ~PrivateJackServer();
    PrivateJackServer(const PrivateJackServer&) = delete;
    PrivateJackServer& operator=(const PrivateJackServer&) = delete;

    bool ready() const { return fReady; }
    pid_t pid() const { return fPid; }
    const std::string& name() const { return fName; }
    // Ends the server at once (SIGKILL) and reaps it, as a crash would.
    void kill();
    // Starts it again under the same name after kill(), as a user restarting a crashed server
    // would; true once it answers.
    bool restart();

private:
    bool start();
    void terminate();
    void removeStaleSegments() const;
    std::string fName;
    std::string fCapturePorts;
    std::string fPlaybackPorts;
    PrivateJackServerSettings fSettings;
    pid_t fPid = -1;
    bool fReady = false;
    bool fEndedUncleanly = false;
};

// Makes a server the default for the clients opened in this scope.
class ScopedDefaultServer {
public:
    explicit ScopedDefaultServer(const std::string& name);
    ~ScopedDefaultServer();
    ScopedDefaultServer(const ScopedDefaultServer&) = delete;
    ScopedDefaultServer& operator=(const ScopedDefaultServer&) = delete;

private:
    std::string fPrevious;
    bool fHadPrevious;
};
