#include "ChildProcess.h"
#include "JackTestServer.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

struct ShutdownCase {
    const char* name;
    std::vector<std::string> arguments;
    friend void PrintTo(const ShutdownCase& c, std::ostream* os) { *os << c.name; }
};

class JackAudioShutdown : public testing::TestWithParam<ShutdownCase> {};

// The stalled case is the one that hangs when the notice flushes stdio: the main thread holds the
// standard output's lock while it blocks on a pipe that nobody reads.
TEST_P(JackAudioShutdown, ServerKilledWhileActiveEndsTheProgramWithStatusOne) {
    PrivateJackServer server("domegauge_kill", 2, 2);
    ASSERT_TRUE(server.ready());
    std::vector<std::string> argv = {JACK_SHUTDOWN_PROBE};
    argv.insert(argv.end(), GetParam().arguments.begin(), GetParam().arguments.end());
    ChildProcess probe(argv, "", {"JACK_DEFAULT_SERVER=" + server.name()});
    ASSERT_TRUE(probe.started());
    ASSERT_TRUE(probe.waitForOutput("ready\n", 10000)) << probe.output() << probe.errors();
    server.kill();
    const auto status = probe.waitForExit(5000);
    ASSERT_TRUE(status.has_value()) << "the client did not end by itself after the server went away";
    EXPECT_EQ(*status, 1);
    EXPECT_FALSE(probe.errors().empty()) << "the shutdown reason was not written to standard error";
}

INSTANTIATE_TEST_SUITE_P(Probe, JackAudioShutdown,
                         testing::Values(ShutdownCase{"Idle", {}},
                                         ShutdownCase{"StdoutStalled", {"--stall-stdout"}}),
                         [](const auto& test) { return std::string(test.param.name); });

} // namespace
