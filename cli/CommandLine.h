// The command-line style the project's programs share: long options read left to right, where
// "--name value" and "--name=value" are the same, a later option overrides an earlier one, and
// the first mistake ends the reading with one line that names the option.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct OptionSpec {
    enum class Kind {
        value, // takes a value
        flag,  // takes none
        stop,  // takes none and ends the reading, as --help does
    };
    std::string_view name;
    Kind kind;
};

struct CommandLineResult {
    std::string stoppedBy; // the stop option that ended the reading, if any
    std::optional<std::string> failure;
};

// Checks and stores one option: its value is empty for a flag. Returns the failure message
// (without the option's name, which the reader puts in front) when the value is no good.
using OptionHandler =
    std::function<std::optional<std::string>(std::string_view name, std::string_view value)>;

CommandLineResult readCommandLine(const std::vector<std::string>& arguments,
                                  std::span<const OptionSpec> options, const OptionHandler& handle);

// The whole text as a number, or nothing (no leading space or '+', no trailing characters).
std::optional<int> wholeNumber(std::string_view text);
std::optional<double> decimalNumber(std::string_view text);

// 'text', as messages quote what the user typed.
std::string quoted(std::string_view text);
