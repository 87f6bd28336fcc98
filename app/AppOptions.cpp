#include "app/AppOptions.h"

#include "app/CommandLine.h"

#include <regex.h>

#include <array>
#include <cmath>

namespace {

// What JACK takes as a client name: 63 bytes at most, and no ':' (it separates client from port).
constexpr std::size_t kLongestClientName = 63;

constexpr std::array kOptions = {
    OptionSpec{"--name", OptionSpec::Kind::value},    OptionSpec{"--server", OptionSpec::Kind::value},
    OptionSpec{"--connect", OptionSpec::Kind::value}, OptionSpec{"--hold", OptionSpec::Kind::value},
    OptionSpec{"--fps", OptionSpec::Kind::value},     OptionSpec{"--help", OptionSpec::Kind::stop},
    OptionSpec{"-h", OptionSpec::Kind::stop},         OptionSpec{"--layout", OptionSpec::Kind::value},
};

// The same compilation JACK applies to a port pattern, so that a pattern accepted here is one
// the server's port listing accepts too.
bool validPattern(const std::string& pattern) {
    regex_t compiled;
    if (regcomp(&compiled, pattern.c_str(), REG_EXTENDED | REG_NOSUB) != 0) {
        return false;
    }
    regfree(&compiled);
    return true;
}

std::optional<std::string> apply(std::string_view name, std::string_view value, AppOptions& options) {
    if (name == "--name") {
        if (value.empty()) {
            return "the client name is empty";
        }
        if (value.size() > kLongestClientName) {
            return quoted(value) + " is longer than 63 characters";
        }
        if (value.find(':') != std::string_view::npos) {
            return quoted(value) + " contains ':'";
        }
        options.clientName = value;
    } else if (name == "--server") {
        if (value.empty()) {
            return "the server name is empty";
        }
        options.server = value;
    } else if (name == "--connect") {
        if (value.empty() || !validPattern(std::string(value))) {
            return quoted(value) + " is not a regular expression";
        }
        options.connect = value;
    } else if (name == "--hold") {
        const auto seconds = decimalNumber(value);
        if (!seconds || !std::isfinite(*seconds)) {
            return quoted(value) + " is not a number of seconds";
        }
        if (*seconds < 0.0 || *seconds > kLongestHoldSeconds) {
            return quoted(value) + " is not 0..60 seconds";
        }
        options.holdSeconds = *seconds;
    } else if (name == "--fps") {
        const auto rate = wholeNumber(value);
        if (!rate || *rate < 1 || *rate > kHighestFrameRate) {
            return quoted(value) + " is not a frame rate 1..1000";
        }
        options.framesPerSecond = *rate;
    } else if (name == "--layout") {
        if (value.empty()) {
            return "the file name is empty";
        }
        options.layoutFile = value;
    }
    return std::nullopt;
}

} // namespace

AppCommand parseAppOptions(const std::vector<std::string>& arguments) {
    AppCommand command;
    const CommandLineResult result =
        readCommandLine(arguments, kOptions, [&command](std::string_view name, std::string_view value) {
            return apply(name, value, command.options);
        });
    if (result.failure) {
        command.action = AppCommand::Action::fail;
        command.message = *result.failure;
    } else if (!result.stoppedBy.empty()) {
        command.action = AppCommand::Action::help;
    }
    return command;
}

const char* appUsage() {
    return R"(Usage: domeGauge64 [OPTION]...
Shows the levels of the 64 inputs of a JACK client over a plan of the dome. Run it from a folder
that holds images/ (the build folder). Close the window to quit.

  --name NAME       the JACK client name (default peakwatch); when it is taken JACK adds a
                    number; the title shows any name other than peakwatch
  --server NAME     the JACK server to join (default: JACK's own choice, JACK_DEFAULT_SERVER)
  --connect REGEX   at start, connect the output ports whose full names match REGEX (POSIX
                    extended, as jack_lsp lists them, in that order) to in_0, in_1, ...
                    for example --connect 'system:capture_.*'
  --hold SECONDS    around each mark, a thin ring in the colour of the highest band reached
                    in the last SECONDS, 0..60 (default 0: no rings)
  --fps N           the highest redraw rate, 1..1000 frames per second (default 60)
  --layout FILE     draw the dome of a loudspeaker layout file (the JSON that ambisonic
                    decoders export) instead of the built-in one: speaker Channel N is in_(N-1)
  --help            show this text
Exit status: 0 after the window is closed, 1 when the display or a picture cannot be opened
or the JACK server shuts the client down, 2 for a bad option or layout file.
)";
}
