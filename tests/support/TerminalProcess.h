// A program run by a test on a pseudo-terminal of its own: standard input, output and error are
// the terminal, so the program reads keys and writes as to a person at a console.
#pragma once

#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

class TerminalProcess {
public:
    // Starts `argv[0]` (a path) with the test's environment and a terminal of `columns` columns.
    explicit TerminalProcess(const std::vector<std::string>& argv, unsigned short columns = 200);
    ~TerminalProcess(); // kills the program if it still runs
    TerminalProcess(const TerminalProcess&) = delete;
    TerminalProcess& operator=(const TerminalProcess&) = delete;

    bool started() const { return fPid > 0; }

    // Types `keys` as a person would, all at once.
    bool type(const std::string& keys);

    // Waits until what the terminal showed from `from` on holds `text`; false after timeoutMs. The
    // terminal turns each "\n" written into "\r\n".
    bool waitForOutput(const std::string& text, int timeoutMs, std::size_t from = 0);
    const std::string& output();

    // The exit status once the program ended by itself within timeoutMs; nothing otherwise.
    std::optional<int> waitForExit(int timeoutMs);
    void signal(int number);

private:
    void drain(int waitMs);
    pid_t fPid = -1;
    int fTerminal = -1;
    std::string fOutput;
    bool fEnded = false;
    int fStatus = -1;
};
