// A program run by a test: its standard output and error through pipes, its exit status.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

class ChildProcess {
public:
    // Starts `argv[0]` (a path) with the test's environment plus `environment` ("NAME=value"
    // entries replace those of the same name) in `directory` (empty: the test's own).
    ChildProcess(const std::vector<std::string>& argv, const std::string& directory = "",
                 const std::vector<std::string>& environment = {});
    ~ChildProcess(); // kills the program if it still runs
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return fPid > 0; }
    pid_t pid() const { return fPid; }

    // Waits until standard output holds `text`, reading as it arrives; false after timeoutMs.
    bool waitForOutput(const std::string& text, int timeoutMs);
    const std::string& output();
    const std::string& errors();

    // The exit status once the program ended by itself within timeoutMs; nothing if it still runs
    // or was ended by a signal.
    std::optional<int> waitForExit(int timeoutMs);
    bool exitedBySignal() const { return fSignalled; }

    void signal(int number);

private:
    void drain(int waitMs);
    pid_t fPid = -1;
    int fOut = -1;
    int fErr = -1;
    std::string fOutput;
    std::string fErrors;
    bool fEnded = false;
    bool fSignalled = false;
    int fStatus = -1;
};

// CPU time (user + system) a process used so far, from /proc.
std::chrono::duration<double> cpuTimeOf(pid_t pid);
