/*
 * Turns the command line's arguments into an AppCommand that tells the program to run, show help
 * or fail. parseAppOptions hands the option table and a callback to readCommandLine; the callback
 * passes a name and its value to apply, which checks the value and stores it in the command's
 * options. A check that fails returns a message, and one that passes returns nothing, so a refused
 * value leaves its option as it was. Once the arguments are read, parseAppOptions looks at rules
 * that span several options and picks the action.
 */
#include "app/AppOptions.h"

#include "cli/CommandLine.h"
#include "cli/JackNames.h"
#include "cli/PortPattern.h"

#include "reading/OverLatch.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

namespace {

// The kind tells whether an option takes a value, stands alone as a flag, or stops the reading as
// help does. A value or flag entry needs a branch of the same name in apply: without one, apply
// falls through to its end and reports success with nothing stored. The two stop entries have no
// branch there, since parseAppOptions learns of them from the result's stoppedBy.
constexpr std::array kOptions = {
    OptionSpec{"--name", OptionSpec::Kind::value},
    OptionSpec{"--server", OptionSpec::Kind::value},
    OptionSpec{"--connect", OptionSpec::Kind::value},
    OptionSpec{"--hold", OptionSpec::Kind::value},
    OptionSpec{"--fps", OptionSpec::Kind::value},
    OptionSpec{"--over", OptionSpec::Kind::value},
    OptionSpec{"--size", OptionSpec::Kind::value},
    OptionSpec{"--fullscreen", OptionSpec::Kind::flag},
    OptionSpec{"--web", OptionSpec::Kind::value},
    OptionSpec{"--web-viewers", OptionSpec::Kind::value},
    OptionSpec{"--osc", OptionSpec::Kind::value},
    OptionSpec{"--no-window", OptionSpec::Kind::flag},
    OptionSpec{"--reconnect", OptionSpec::Kind::flag},
    OptionSpec{"--layout", OptionSpec::Kind::value},
    OptionSpec{"--true-peak", OptionSpec::Kind::flag},
    OptionSpec{"--web-allow-host", OptionSpec::Kind::value},
    OptionSpec{"--verbose", OptionSpec::Kind::flag},
    OptionSpec{"--over-log", OptionSpec::Kind::value},
    OptionSpec{"--web-read-only", OptionSpec::Kind::flag},
    OptionSpec{"--osc-listen", OptionSpec::Kind::value},
    OptionSpec{"--help", OptionSpec::Kind::stop},
    OptionSpec{"-h", OptionSpec::Kind::stop},
};

// "WxH" with both sides within the window's limits.
bool readWindowSize(std::string_view text, AppOptions& options) {
    // The split is at the first lower-case x, so "800x600" gives "800" and "600", while "800X600"
    // has no separator and is refused.
    const std::size_t x = text.find('x');
    if (x == std::string_view::npos) {
        return false;
    }
    const auto width = wholeNumber(text.substr(0, x));
    const auto height = wholeNumber(text.substr(x + 1));
    // An empty optional, a side that was not a number, fails first, so the dereferences after it
    // are reached with a value. The limits are unsigned and are cast to int, which keeps the
    // comparison signed: a negative side would otherwise turn into a huge unsigned number and pass
    // the lower limit.
    const auto fits = [](std::optional<int> side, unsigned smallest) {
        return side && *side >= static_cast<int>(smallest) && *side <= static_cast<int>(kLargestWindowSide);
    };
    // Both sides are checked before either is stored, so a bad height cannot leave a new width
    // beside the old height. With "800x100" the width fits, but 100 is below 226 and the options
    // stay untouched.
    if (!fits(width, kSmallestWindowWidth) || !fits(height, kSmallestWindowHeight)) {
        return false;
    }
    options.windowWidth = static_cast<unsigned>(*width);
    options.windowHeight = static_cast<unsigned>(*height);
    return true;
}

// Checks one option's value and stores it, returning nothing on success and otherwise the reason
// for the refusal. Most reasons quote the value but none names the option. Flags ignore the value.
// Apart from --web-allow-host, an option given to this function twice keeps the later value,
// because the assignment replaces the earlier one.
std::optional<std::string> apply(std::string_view name, std::string_view value, AppOptions& options) {
    if (name == "--name") {
        if (auto problem = clientNameProblem(value)) {
            return problem;
        }
        // The assignment copies the characters into a string of the options' own, so the stored
        // name does not depend on how long the argument text behind the view lives.
        options.clientName = value;
    } else if (name == "--server") {
        if (auto problem = serverNameProblem(value)) {
            return problem;
        }
        options.server = value;
    } else if (name == "--connect") {
        if (auto problem = portPatternProblem(value)) {
            return problem;
        }
        options.connect = value;
    } else if (name == "--hold") {
        const auto seconds = decimalNumber(value);
        // NaN has to be caught here: both comparisons of the range check below are false for it,
        // so it would pass as a valid time.
        if (!seconds || !std::isfinite(*seconds)) {
            return quoted(value) + " is not a number of seconds";
        }
        // The limit comes from kLongestHoldSeconds but the message spells it out, so a change to
        // the constant needs a change to the text as well. The same holds for the frame rate, the
        // over threshold, the window size and the viewers.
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
    } else if (name == "--over") {
        const auto db = decimalNumber(value);
        // The range test is written as a negated "inside" rather than as two "outside" tests, so
        // NaN, for which both comparisons are false, is refused without a separate check. The
        // comparison is done in double, before the value is narrowed to float.
        if (!db || !(*db >= OverLatch::kLowestThresholdDb && *db <= OverLatch::kHighestThresholdDb)) {
            return quoted(value) + " is not a level -30..10 dB";
        }
        options.overThresholdDb = static_cast<float>(*db);
    } else if (name == "--true-peak") {
        options.truePeak = true;
    } else if (name == "--size") {
        if (!readWindowSize(value, options)) {
            return quoted(value) + " is not a size WxH of at least 301x226";
        }
    } else if (name == "--fullscreen") {
        options.fullscreen = true;
    } else if (name == "--web" || name == "--osc" || name == "--osc-listen") {
        // Three options share this branch because their parsers give the same kind of result:
        // either an address or the text of a failure. Only --osc names a destination to send to;
        // the other two name a place to listen. Once the failure is ruled out, the nested
        // conditional selects which option member receives the address, which is moved out of the
        // result.
        auto address = name == "--osc" ? sendAddress(value) : listenAddress(value);
        if (auto* failure = std::get_if<std::string>(&address)) {
            return *failure;
        }
        (name == "--web"   ? options.web
         : name == "--osc" ? options.osc
                           : options.oscListen) = std::get<NetworkAddress>(std::move(address));
    } else if (name == "--web-viewers") {
        const auto viewers = wholeNumber(value);
        if (!viewers || *viewers < 1 || *viewers > kMostWebViewers) {
            return quoted(value) + " is not a number of viewers 1..256";
        }
        options.webViewers = *viewers;
    } else if (name == "--web-allow-host") {
        // The empty test is needed because all_of is true for an empty range. Letters, digits, '-'
        // and '.' are accepted, so "meter.local" passes while "meter.local:8080" fails at the
        // colon. The cast to unsigned char matters because isalnum has undefined behaviour for
        // negative values, which a plain char can hold for bytes above 127.
        const bool hostName = !value.empty() && std::all_of(value.begin(), value.end(), [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.';
        });
        if (!hostName) {
            return quoted(value) + " is not a host name";
        }
        // Names accumulate here, so the option can be given once for each further host name.
        options.webAllowHosts.emplace_back(value);
    } else if (name == "--no-window") {
        options.noWindow = true;
    } else if (name == "--reconnect") {
        options.reconnect = true;
    } else if (name == "--verbose") {
        options.verbose = true;
    } else if (name == "--layout") {
        if (value.empty()) {
            return "the file name is empty";
        }
        options.layoutFile = value;
    } else if (name == "--over-log") {
        if (value.empty()) {
            return "the file name is empty";
        }
        options.overLog = value;
    } else if (name == "--web-read-only") {
        options.webReadOnly = true;
    }
    return std::nullopt;
}

} // namespace

AppCommand parseAppOptions(const std::vector<std::string>& arguments) {
    AppCommand command;
    // The callback writes straight into command.options, so when a later argument fails, the
    // values accepted before it are still there; the action tells the caller whether to use them.
    const CommandLineResult result =
        readCommandLine(arguments, kOptions, [&command](std::string_view name, std::string_view value) {
            return apply(name, value, command.options);
        });
    // The order of these tests decides what wins. A bad option comes first, then the rule for
    // --no-window, which is skipped when help was asked for: "--no-window" alone fails, while
    // "--no-window --help" shows the help. --osc-listen does not satisfy the rule, since it
    // receives messages and shows no levels. If no branch is taken, the action keeps its default,
    // run.
    if (result.failure) {
        command.action = AppCommand::Action::fail;
        command.message = *result.failure;
    } else if (result.stoppedBy.empty() && command.options.noWindow && !command.options.web &&
               !command.options.osc) {
        command.action = AppCommand::Action::fail;
        command.message = "--no-window: needs --web or --osc, or nothing would show the levels";
    } else if (!result.stoppedBy.empty()) {
        command.action = AppCommand::Action::help;
    }
    return command;
}

// The text begins right after the opening parenthesis so that the output has no blank first line.
// Its defaults and ranges are written by hand and must follow the initialisers in AppOptions and
// the limits declared beside it.
const char* appUsage() {
    return R"(Usage: domeGauge64 [OPTION]...
Shows the levels of the 64 inputs of a JACK client over a plan of the dome. Run it from a folder
that holds images/ (the build folder), or name that folder in DOMEGAUGE_DATA_DIR; files named
on the command line are relative to the folder it was started in. Close the window to quit.

  --name NAME       the JACK client name (default peakwatch); when it is taken JACK adds a
                    number; the title shows any name other than peakwatch
  --server NAME     the JACK server to join (default: JACK's own choice, JACK_DEFAULT_SERVER)
  --connect REGEX   at start, connect the output ports whose full names match REGEX (POSIX
                    extended, as jack_lsp lists them, in that order) to in_0, in_1, ...
                    for example --connect 'system:capture_.*'
  --hold SECONDS    around each mark, a thin ring in the colour of the highest band reached
                    in the last SECONDS, 0..60 (default 0: no rings)
  --fps N           the highest redraw rate, 1..1000 frames per second (default 30)
  --over DB         the over threshold, -30..10 dB (default 0, full scale): a speaker whose
                    level reaches it keeps an over ring until reset (R: all; a click: that one)
  --true-peak       overs, highest levels and readouts in true peak (dBTP): the level of the
                    signal reconstructed between the samples, which converters clip even when
                    no sample reaches full scale; use it when an over must mean a clip
                    downstream; it costs about 2 ns per channel-frame (under 1% of a core for
                    64 channels at 48 kHz); the marks keep the sample peak
  --size WxH        the window's starting size (default 601x451, at least 301x226); the
                    window can be resized, and the dome scales to fit
  --fullscreen      start full screen (F11 switches, Esc leaves)
  --web [ADDRESS:]PORT  serve a live view of the dome for browsers at http://ADDRESS:PORT/
                    (ADDRESS defaults to 127.0.0.1; 0.0.0.0 opens it to the network; PORT 0
                    takes a free one); also /levels.json, /overs.json (the session's overs),
                    /history.json?channel=N (its last minute) and a WebSocket at /levels; the
                    page's "Clear overs" clears the over rings (POST /overs/clear)
  --web-viewers N   the web view's viewers at once, 1..256 (default 32); one more is refused
  --web-allow-host NAME  answer requests for NAME too (a name in the local DNS or a proxy's);
                    the web view answers only its addresses and the machine's own names
  --web-read-only   refuse the web page's "Clear overs" (POST /overs/clear) with 403
  --osc HOST:PORT   send /NAME/levels (64 floats, dB; with --true-peak the last true peaks,
                    dBTP) while the meter runs, /NAME/running (1 or 0, when it changes and
                    once a second) and /NAME/over (channel, count) over OSC
  --osc-listen [HOST:]PORT  receive /NAME/clear over OSC (HOST defaults to 127.0.0.1): no
                    argument clears every over ring, an int32 N that of in_N
  --no-window       run without a window or display, for --web or --osc alone
  --reconnect       when the JACK server stops (or is not there at start), wait for it and
                    rejoin under the same name with the connections the meter had
  --layout FILE     draw the dome of a loudspeaker layout file (the JSON that ambisonic
                    decoders export) instead of the built-in one: speaker Channel N is in_(N-1)
  --over-log FILE   append one JSON line per over to FILE as it ends (when it began, channel,
                    label, highest, unit, duration_ms, client); several meters may share FILE
  --verbose         also print the JACK server's physical ports and the 64 meters' control
                    addresses at start (encAdd[i]='...' lines); without it every line is one
                    event, as fits a journal
  --help            show this text
Keys: R resets the over rings, D shows every speaker's level, O lists the speakers that went
over (when and how often), Q the web view's address as a QR code, H or ? shows the keys.
SIGUSR1 resets the over rings too (systemctl kill -s USR1 for a service).
Exit status: 0 after the window is closed (or Ctrl-C or SIGTERM once the JACK client is
open), 1 when the display, a picture or the web view's address cannot be opened or the JACK
server shuts the client down (without --reconnect), 2 for a bad option, layout file or an
--over-log file that cannot be opened, 130 or
143 for Ctrl-C or SIGTERM before the JACK client opened.
)";
}
