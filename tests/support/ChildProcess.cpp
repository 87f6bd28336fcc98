/*
 * Starts a program with its output and errors led into two pipes, and reads a process's CPU time
 * from /proc. Only drain reads the pipes, so the collected text grows when a caller waits or asks
 * for it, not in the background. Once waitpid has reaped the child, fEnded keeps its pid from
 * being signalled or waited for again, as the system may give that number to another process.
 */
#include "ChildProcess.h"

#include <chrono>
#include <csignal>
#include <cstring>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const std::string& directory,
                           const std::vector<std::string>& environment) {
    std::vector<std::string> env;
    for (char** entry = environ; *entry; ++entry) {
        const std::string existing = *entry;
        const std::string name = existing.substr(0, existing.find('='));
        bool replaced = false;
        for (const std::string& wanted : environment) {
            // Comparing the name with its "=" keeps longer names apart: for HOME the first five
            // characters must be "HOME=", so a wanted "HOMEDIR=/x" leaves HOME inherited.
            replaced = replaced || wanted.compare(0, name.size() + 1, name + "=") == 0;
        }
        if (!replaced) {
            env.push_back(existing);
        }
    }
    env.insert(env.end(), environment.begin(), environment.end());

    // These arrays only borrow the characters of argv and env, so neither may change before the
    // spawn; both end with the null pointer that posix_spawn requires.
    std::vector<char*> args, envp;
    for (const std::string& arg : argv) {
        args.push_back(const_cast<char*>(arg.c_str()));
    }
    args.push_back(nullptr);
    for (const std::string& entry : env) {
        envp.push_back(const_cast<char*>(entry.c_str()));
    }
    envp.push_back(nullptr);

    int out[2], err[2];
    if (pipe(out) != 0 || pipe(err) != 0) {
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, err[0]);
    if (!directory.empty()) {
        posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
    }
    // args[0] is used as a path, without a search through PATH. On failure the pid of -1 makes the
    // other methods skip signalling and waiting.
    if (posix_spawn(&fPid, args[0], &actions, nullptr, args.data(), envp.data()) != 0) {
        fPid = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    // If the parent kept its write ends, the pipes would never report their end after the child is
    // gone.
    close(out[1]);
    close(err[1]);
    fOut = out[0];
    fErr = err[0];
}

ChildProcess::~ChildProcess() {
    if (fPid > 0 && !fEnded) {
        kill(fPid, SIGKILL);
        // Reaping the killed child keeps it from staying behind as a zombie.
        waitpid(fPid, &fStatus, 0);
    }
    for (int fd : {fOut, fErr}) {
        if (fd >= 0) {
            close(fd);
        }
    }
}

void ChildProcess::drain(int waitMs) {
    pollfd fds[2] = {{fOut, POLLIN, 0}, {fErr, POLLIN, 0}};
    if (poll(fds, 2, waitMs) <= 0) {
        return;
    }
    char chunk[4096];
    for (int i = 0; i < 2; ++i) {
        // POLLHUP may come with text still unread, so it is read as well. One call takes at most
        // 4096 bytes per stream; longer output needs several.
        if (fds[i].revents & (POLLIN | POLLHUP)) {
            const ssize_t n = read(fds[i].fd, chunk, sizeof chunk);
            if (n > 0) {
                (i == 0 ? fOutput : fErrors).append(chunk, static_cast<std::size_t>(n));
            }
        }
    }
}

bool ChildProcess::waitForOutput(const std::string& text, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // The search covers everything collected so far, so text that came before this call counts
    // too.
    while (fOutput.find(text) == std::string::npos) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        drain(20);
    }
    return true;
}

const std::string& ChildProcess::output() {
    drain(0);
    return fOutput;
}

const std::string& ChildProcess::errors() {
    drain(0);
    return fErrors;
}

std::optional<int> ChildProcess::waitForExit(int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!fEnded && fPid > 0) {
        // Emptying the pipes while waiting matters: a child blocked on a full pipe would never
        // exit.
        drain(10);
        if (waitpid(fPid, &fStatus, WNOHANG) == fPid) {
            fEnded = true;
            fSignalled = WIFSIGNALED(fStatus);
        } else if (std::chrono::steady_clock::now() > deadline) {
            return std::nullopt;
        }
    }
    for (int i = 0; i < 10; ++i) {
        drain(10); // what was written just before the end
    }
    // No code is returned for a child that never started or was ended by a signal; fSignalled
    // marks the latter.
    if (!fEnded || !WIFEXITED(fStatus)) {
        return std::nullopt;
    }
    return WEXITSTATUS(fStatus);
}

void ChildProcess::signal(int number) {
    if (fPid > 0 && !fEnded) {
        kill(fPid, number);
    }
}

std::chrono::duration<double> cpuTimeOf(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    const std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The command name in parentheses may hold spaces: fields are counted after its ')'.
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string field;
    long ticks = 0;
    for (int n = 3; fields >> field && n <= 15; ++n) {
        if (n == 14 || n == 15) { // utime, stime
            ticks += std::stol(field);
        }
    }
    // Ticks become seconds: 150 ticks at 100 per second give 1.5 s.
    return std::chrono::duration<double>(static_cast<double>(ticks) /
                                         static_cast<double>(sysconf(_SC_CLK_TCK)));
}
