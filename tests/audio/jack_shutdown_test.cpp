#include "ChildProcess.h"
#include "JackTestServer.h"

#include <gtest/gtest.h>

namespace {

TEST(JackAudioShutdown, ServerKilledWhileActiveEndsTheProgramWithStatusOne) {
    PrivateJackServer server("domegauge_kill", 2, 2);
    ASSERT_TRUE(server.ready());
    ChildProcess probe({JACK_SHUTDOWN_PROBE}, "", {"JACK_DEFAULT_SERVER=" + server.name()});
    ASSERT_TRUE(probe.started());
    ASSERT_TRUE(probe.waitForOutput("ready\n", 10000)) << probe.output() << probe.errors();
    server.kill();
    const auto status = probe.waitForExit(5000);
    ASSERT_TRUE(status.has_value()) << "the client did not end by itself after the server went away";
    EXPECT_EQ(*status, 1);
    EXPECT_FALSE(probe.errors().empty()) << "the shutdown reason was not written to standard error";
}

} // namespace
