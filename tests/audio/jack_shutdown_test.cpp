#include "JackTestServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

// Reads what is available on a pipe until it holds `wanted` or the time is up.
std::string readUntil(int fd, const std::string& wanted, int timeoutMs) {
    std::string text;
    char chunk[512];
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (text.find(wanted) == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 50) > 0) {
            const ssize_t n = read(fd, chunk, sizeof chunk);
            if (n <= 0) {
                break;
            }
            text.append(chunk, static_cast<std::size_t>(n));
        }
    }
    return text;
}

TEST(JackAudioShutdown, ServerKilledWhileActiveEndsTheProgramWithStatusOne) {
    PrivateJackServer server("domegauge_kill", 2, 2);
    ASSERT_TRUE(server.ready());
    ScopedDefaultServer use(server.name());

    int out[2], err[2];
    ASSERT_EQ(pipe(out), 0);
    ASSERT_EQ(pipe(err), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    pid_t child;
    char* argv[] = {const_cast<char*>(JACK_SHUTDOWN_PROBE), nullptr};
    ASSERT_EQ(posix_spawn(&child, JACK_SHUTDOWN_PROBE, &actions, nullptr, argv, environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    close(err[1]);

    const std::string said = readUntil(out[0], "ready\n", 10000);
    ASSERT_NE(said.find("ready\n"), std::string::npos) << said;
    server.kill();

    int status = 0;
    pid_t reaped = 0;
    for (int i = 0; i < 500 && reaped == 0; ++i) {
        reaped = waitpid(child, &status, WNOHANG);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (reaped == 0) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        FAIL() << "the client did not end after the server went away";
    }
    const std::string errors = readUntil(err[0], "\n", 1000);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_FALSE(errors.empty()) << "the shutdown reason was not written to standard error";
    close(out[0]);
    close(err[0]);
}

} // namespace
