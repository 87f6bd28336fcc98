// Fuzz input as a command line, and what an accepted port pattern must still do.
#pragma once

#include <regex.h>

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

// One argument a line, so that seeds are plain text.
inline std::vector<std::string> argumentLines(const std::uint8_t* data, std::size_t size) {
    std::istringstream lines(std::string(reinterpret_cast<const char*>(data), size));
    std::vector<std::string> arguments;
    for (std::string line; std::getline(lines, line);) {
        arguments.push_back(line);
    }
    return arguments;
}

// A failure is one line that says something.
inline bool isOneLine(const std::string& message) {
    return !message.empty() && message.find('\n') == std::string::npos;
}

// Compiles the accepted pattern and matches it against a long port name, as libjack does: the
// fuzzer's time and memory limits catch a pattern that got through its bounds and runs away.
inline bool compilesAndMatches(const std::string& pattern) {
    regex_t compiled;
    if (regcomp(&compiled, pattern.c_str(), REG_EXTENDED | REG_NOSUB) != 0) {
        return false;
    }
    const std::string port = std::string(63, 'c') + ":" + std::string(200, 'p');
    regexec(&compiled, port.c_str(), 0, nullptr, 0);
    regfree(&compiled);
    return true;
}
