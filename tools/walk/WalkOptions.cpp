/*
 * Turns the command-line arguments into a WalkCommand that says to run, show the help or fail with
 * a message. The parser splits each argument into a name and a value, and a helper checks the
 * value and stores it in the options, which start from their defaults. Checks are made one option
 * at a time, so combinations such as --target with --ports are both stored and left to the caller.
 */
#include "tools/walk/WalkOptions.h"

#include "cli/CommandLine.h"
#include "cli/JackNames.h"
#include "cli/PortPattern.h"

#include <cmath>
#include <string_view>

namespace {

// The options in the result are the defaults, not those read so far; only the action and the
// message matter to the caller.
WalkCommand failure(std::string message) {
    WalkCommand command;
    command.action = WalkCommand::Action::fail;
    command.message = std::move(message);
    return command;
}

// Checks one option's value and stores it; the failure message when it is no good.
std::optional<std::string> apply(std::string_view name, std::string_view value, WalkOptions& options) {
    const std::string prefix = std::string(name) + ": ";
    if (name == "--level") {
        const auto number = decimalNumber(value);
        // Checked as the float it is kept in, which a large double overflows.
        const float db = number ? static_cast<float>(*number) : 0.0f;
        // The finite check also stops NaN, which would pass the comparison with 0 below.
        if (!number || !std::isfinite(db)) {
            return prefix + quoted(value) + " is not a level in dB";
        }
        if (db > 0.0f) {
            return prefix + quoted(value) + " is above 0 dBFS";
        }
        options.levelDb = db;
    } else if (name == "--burst") {
        const auto seconds = decimalNumber(value);
        // NaN has to be caught here, since it is neither <= 0 nor above the longest burst and
        // would pass both range checks.
        if (!seconds || !std::isfinite(*seconds)) {
            return prefix + quoted(value) + " is not a number of seconds";
        }
        if (*seconds <= 0.0) {
            return prefix + quoted(value) + " is not longer than 0 seconds";
        }
        if (*seconds > kLongestBurstSeconds) {
            // The 60 is written out here and in the help text, so both must change along with
            // kLongestBurstSeconds.
            return prefix + quoted(value) + " is longer than 60 seconds";
        }
        options.burstSeconds = *seconds;
    } else if (name == "--channel") {
        const auto channel = wholeNumber(value);
        // The bounds are the indices of the walk's 64 outputs, out_0..out_63.
        if (!channel || *channel < 0 || *channel > 63) {
            return prefix + quoted(value) + " is not a channel 0..63";
        }
        options.channel = *channel;
    } else if (name == "--order") {
        if (value == "channel") {
            options.order = WalkOrder::channel;
        } else if (value == "ring") {
            options.order = WalkOrder::ring;
        } else {
            return prefix + quoted(value) + " is neither channel nor ring";
        }
    } else if (name == "--target") {
        if (value.empty()) {
            return prefix + "the client name is empty";
        }
        // The assignment copies the characters, so the options do not depend on the argument
        // strings afterwards.
        options.target = value;
    } else if (name == "--ports") {
        // The check returns the text of a problem, or nothing when the pattern is good; the name
        // and server checks below work the same way.
        if (auto problem = portPatternProblem(value)) {
            return prefix + *problem;
        }
        options.ports = value;
    } else if (name == "--name") {
        if (auto problem = clientNameProblem(value)) {
            return prefix + *problem;
        }
        options.clientName = value;
    } else if (name == "--server") {
        if (auto problem = serverNameProblem(value)) {
            return prefix + *problem;
        }
        options.server = value;
    }
    return std::nullopt;
}

// These names must match the branches of apply(). A name only listed here would be accepted and
// its value dropped without a message; one only handled there would be refused as unknown.
bool takesValue(std::string_view name) {
    return name == "--level" || name == "--burst" || name == "--channel" || name == "--order" ||
           name == "--target" || name == "--ports" || name == "--name" || name == "--server";
}

} // namespace

WalkCommand parseWalkOptions(const std::vector<std::string>& arguments) {
    WalkCommand command;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        const std::size_t equals = argument.find('=');
        // Only the "--" form can carry its value after "=", and the first "=" splits it:
        // "--ports=a=b" gives the name "--ports" and the value "a=b". "-h=1" is not split and ends
        // as an unknown option.
        const bool joined = argument.rfind("--", 0) == 0 && equals != std::string_view::npos;
        const std::string_view name = joined ? argument.substr(0, equals) : argument;
        // Options without a value are dealt with first, so they never take the next argument.
        if (name == "--help" || name == "-h" || name == "--no-connect") {
            if (joined) {
                return failure(std::string(name) + ": takes no value");
            }
            if (name == "--no-connect") {
                command.options.connect = false;
                continue;
            }
            // Help ends the reading at once: a mistake after it goes unnoticed, while one before
            // it has already been returned as a failure.
            command.action = WalkCommand::Action::help;
            return command;
        }
        if (!takesValue(name)) {
            return failure(name.rfind("-", 0) == 0 ? "unknown option " + quoted(name)
                                                   : "unexpected argument " + quoted(name));
        }
        std::string_view value;
        if (joined) {
            // "--target=" gives an empty value rather than a missing one, and apply() then decides
            // whether that is acceptable.
            value = argument.substr(equals + 1);
        } else if (i + 1 < arguments.size()) {
            // The next argument is taken whatever it looks like, which lets "--level -6" work; it
            // also means "--target --no-connect" names a client "--no-connect". Advancing i keeps
            // the loop from reading the value as an option.
            value = arguments[++i];
        } else {
            return failure(std::string(name) + ": needs a value");
        }
        if (auto message = apply(name, value, command.options)) {
            return failure(std::move(*message));
        }
    }
    // Reached with no arguments too: the action is then run, with every option at its default.
    return command;
}

// The defaults and limits in this text are typed by hand, so a change in WalkOptions or in the
// checks above needs the same change here. The string is a literal, so the caller has nothing to
// free.
const char* walkUsage() {
    return R"(Usage: domeGauge64-walk [OPTION]...
Plays pink noise bursts into one output at a time, out_0..out_63 of the JACK client "domewalk",
looping, so that a meter shows one speaker after another. Ctrl-C ends it.

  --level DB        peak level of the noise in dBFS, at most 0 (default -12: the meter's
                    -20..-10 dB band)
  --burst SECONDS   how long each speaker plays, above 0 and at most 60 (default 0.5)
  --channel N       play speaker N (0..63) only, steadily, instead of walking
  --order ORDER     channel: 0, 1, ..., 63 (the default)
                    ring: the dome's rings from the top down. The display's plan is the dome
                    seen from above, its top at the plan's centre: first the speaker there (2),
                    then each ring drawn on the plan, from the innermost outwards, every
                    ring clockwise on the plan from its 12 o'clock point
  --target CLIENT   connect out_N to CLIENT:in_N (default peakwatch, the meter; give the
                    meter's --name when it has one); the connections are retried for 5 s
                    while CLIENT starts
  --ports REGEX     instead, connect out_N to the N-th input port (in JACK's order) whose full
                    name matches REGEX (POSIX extended), for example 'system:playback_.*'
                    to play into a dome's own outputs; retried for 5 s like --target
  --no-connect      make no connections
  --name NAME       the JACK client name (default domewalk), at most 63 characters, no ':'
  --server NAME     the JACK server to join (default: JACK's own choice, JACK_DEFAULT_SERVER)
  --help            show this text
Exit status: 0 after Ctrl-C or SIGTERM, 1 when JACK fails, 2 for a bad option.
)";
}
