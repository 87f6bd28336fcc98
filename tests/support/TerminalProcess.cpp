/*
 * Runs a program as the child of a pseudo-terminal and gathers what it writes there. Nothing reads
 * in the background: output moves into fOutput only while a wait or output() calls drain, which
 * takes at most 4096 bytes at a time. Text is only ever appended, so a position noted earlier
 * stays a valid start for waitForOutput. Once waitForExit has reaped the child, fEnded keeps its
 * process id from being signalled or waited for again.
 */
#include "TerminalProcess.h"

#include <chrono>
#include <csignal>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

TerminalProcess::TerminalProcess(const std::vector<std::string>& argv, unsigned short columns) {
    std::vector<char*> args;
    for (const std::string& arg : argv) {
        args.push_back(const_cast<char*>(arg.c_str()));
    }
    args.push_back(nullptr);
    winsize size{};
    size.ws_row = 50;
    size.ws_col = columns;
    fPid = forkpty(&fTerminal, nullptr, nullptr, &size);
    // Only the child gets here. execv returns only on failure, and _exit then ends the copy
    // without running the test's exit handlers or flushing its stdio buffers.
    if (fPid == 0) {
        execv(args[0], args.data());
        _exit(127);
    }
}

TerminalProcess::~TerminalProcess() {
    if (fPid > 0 && !fEnded) {
        kill(fPid, SIGKILL);
        waitpid(fPid, &fStatus, 0);
    }
    if (fTerminal >= 0) {
        close(fTerminal);
    }
}

bool TerminalProcess::type(const std::string& keys) {
    return write(fTerminal, keys.data(), keys.size()) == static_cast<ssize_t>(keys.size());
}

void TerminalProcess::drain(int waitMs) {
    pollfd terminal{fTerminal, POLLIN, 0};
    if (fTerminal < 0 || poll(&terminal, 1, waitMs) <= 0) {
        return;
    }
    char chunk[4096];
    const ssize_t n = read(fTerminal, chunk, sizeof chunk);
    if (n > 0) {
        fOutput.append(chunk, static_cast<std::size_t>(n));
    }
}

bool TerminalProcess::waitForOutput(const std::string& text, int timeoutMs, std::size_t from) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (fOutput.size() < from || fOutput.find(text, from) == std::string::npos) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        drain(20);
    }
    return true;
}

const std::string& TerminalProcess::output() {
    drain(0);
    return fOutput;
}

std::optional<int> TerminalProcess::waitForExit(int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!fEnded && fPid > 0) {
        // Reading inside the loop lets a child that is blocked on a full terminal go on writing
        // and reach its end.
        drain(10);
        if (waitpid(fPid, &fStatus, WNOHANG) == fPid) {
            fEnded = true;
        } else if (std::chrono::steady_clock::now() > deadline) {
            return std::nullopt;
        }
    }
    drain(10); // what was written just before the end
    // A program killed by a signal has no exit status and gives nothing, like a timeout.
    if (!fEnded || !WIFEXITED(fStatus)) {
        return std::nullopt;
    }
    return WEXITSTATUS(fStatus);
}

void TerminalProcess::signal(int number) {
    if (fPid > 0 && !fEnded) {
        kill(fPid, number);
    }
}
