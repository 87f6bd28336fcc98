// The program's command line as a user meets it: what a bad option prints, and that it ends
// before any window or JACK client is made.
#include "ChildProcess.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Runs the real program as a child process, case by case, and checks its exit status and what it
// writes to standard output and standard error. Two tables feed the parameterized tests, one of
// command lines and one of layout files; single tests cover a missing display, a taken web
// address, an over log that cannot be opened and an overlong server name. The child's environment
// takes away the display, so a run that gets further than expected gives itself away by a
// different message. Status 2 stands for a refused option, layout or log file, 1 for surroundings
// the program cannot work in, and 0 for help.
struct CommandCase {
    std::vector<std::string> arguments;
    // Also picks the check on standard output: 0 demands the usage text, any other status demands
    // that nothing was printed there.
    int status;
    // Holds only the middle of the line; the test adds the program's name in front and the "(see
    // --help)" hint behind.
    std::string errorLine; // the one line on standard error; empty: none
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// CommandCase; without it a failing case would be shown as raw bytes.
void PrintTo(const CommandCase& c, std::ostream* os) {
    for (const auto& a : c.arguments) {
        *os << a << ' ';
    }
}

class CommandLine : public testing::TestWithParam<CommandCase> {};

// No display is given, so a program that went past its options would say so instead.
TEST_P(CommandLine, IsJudgedBeforeAnyWindowOrClient) {
    std::vector<std::string> argv = {DOMEGAUGE_APP};
    argv.insert(argv.end(), GetParam().arguments.begin(), GetParam().arguments.end());
    // Standard error is compared as a whole below, so the leak checker is turned off to keep its
    // report out of the text and its failure out of the exit status. JACK_NO_START_SERVER keeps
    // libjack from launching a server if a run gets that far.
    ChildProcess app(argv, "", {"DISPLAY=", "JACK_NO_START_SERVER=1", "ASAN_OPTIONS=detect_leaks=0"});
    ASSERT_TRUE(app.started());
    const auto status = app.waitForExit(20000);
    ASSERT_TRUE(status.has_value()) << app.errors();
    EXPECT_EQ(*status, GetParam().status);
    // For {"--fps", "0"} this gives "domeGauge64: --fps: '0' is not a frame rate 1..1000 (see
    // --help)" and a newline. An empty errorLine demands an empty standard error, not a line with
    // nothing in its middle.
    const std::string expected =
        GetParam().errorLine.empty() ? "" : "domeGauge64: " + GetParam().errorLine + " (see --help)\n";
    EXPECT_EQ(app.errors(), expected);
    if (GetParam().status == 0) {
        // Searching backwards from position 0 can match only at the very start, so a result of 0
        // means "begins with"; the rest of the usage text may change freely.
        EXPECT_EQ(app.output().rfind("Usage: domeGauge64 [OPTION]...\n", 0), 0u) << app.output();
    } else {
        EXPECT_EQ(app.output(), "");
    }
}

// Many values sit just past a limit: 64 characters for a name of at most 63, 61 for a hold of
// 0..60, 10.1 for a level up to 10. The messages spell the limits out, so a changed limit must be
// changed here too. The sizes fail one side at a time: 300x226 is too narrow by one, 601x225 too
// low by one. "--fps 30 --fps x" shows that a repeated option is judged again, and "--hold -1"
// that a value may begin with a minus sign.
INSTANTIATE_TEST_SUITE_P(
    Options, CommandLine,
    testing::Values(
        CommandCase{{"--help"}, 0, ""}, CommandCase{{"-h"}, 0, ""},
        CommandCase{{"--fps", "30", "--help"}, 0, ""},
        CommandCase{{"--bogus"}, 2, "unknown option '--bogus'"},
        CommandCase{{"peakwatch"}, 2, "unexpected argument 'peakwatch'"},
        CommandCase{{"--help=1"}, 2, "--help: takes no value"},
        CommandCase{{"--name"}, 2, "--name: needs a value"},
        CommandCase{{"--name="}, 2, "--name: the client name is empty"},
        CommandCase{{"--name", "a:b"}, 2, "--name: 'a:b' contains ':'"},
        CommandCase{{"--name", std::string(64, 'n')},
                    2,
                    "--name: '" + std::string(64, 'n') + "' is longer than 63 characters"},
        CommandCase{{"--server="}, 2, "--server: the server name is empty"},
        CommandCase{{"--server", std::string(270, 's')},
                    2,
                    "--server: the server name is 270 characters long, longer than JACK's 255"},
        CommandCase{{"--connect", "(.*)(.*)\\2\\1x"},
                    2,
                    "--connect: '(.*)(.*)\\2\\1x' has a back-reference (\\2), which port "
                    "patterns cannot take"},
        CommandCase{{"--connect=.{0,32767}"}, 2, "--connect: '.{0,32767}' repeats more than 100 times"},
        CommandCase{
            {"--connect", "system:(capture"}, 2, "--connect: 'system:(capture' is not a regular expression"},
        CommandCase{{"--hold", "-1"}, 2, "--hold: '-1' is not 0..60 seconds"},
        CommandCase{{"--hold", "61"}, 2, "--hold: '61' is not 0..60 seconds"},
        CommandCase{{"--hold=nan"}, 2, "--hold: 'nan' is not a number of seconds"},
        CommandCase{{"--hold", "1s"}, 2, "--hold: '1s' is not a number of seconds"},
        CommandCase{{"--fps", "0"}, 2, "--fps: '0' is not a frame rate 1..1000"},
        CommandCase{{"--fps", "2.5"}, 2, "--fps: '2.5' is not a frame rate 1..1000"},
        CommandCase{{"--fps", "1001"}, 2, "--fps: '1001' is not a frame rate 1..1000"},
        CommandCase{{"--fps", "30", "--fps", "x"}, 2, "--fps: 'x' is not a frame rate 1..1000"},
        CommandCase{{"--over", "-30.5"}, 2, "--over: '-30.5' is not a level -30..10 dB"},
        CommandCase{{"--over=10.1"}, 2, "--over: '10.1' is not a level -30..10 dB"},
        CommandCase{{"--over", "nan"}, 2, "--over: 'nan' is not a level -30..10 dB"},
        CommandCase{{"--size", "300x226"}, 2, "--size: '300x226' is not a size WxH of at least 301x226"},
        CommandCase{{"--size", "601x225"}, 2, "--size: '601x225' is not a size WxH of at least 301x226"},
        CommandCase{{"--size", "601"}, 2, "--size: '601' is not a size WxH of at least 301x226"},
        CommandCase{{"--size", "601x451x2"}, 2, "--size: '601x451x2' is not a size WxH of at least 301x226"},
        CommandCase{{"--fullscreen=1"}, 2, "--fullscreen: takes no value"},
        CommandCase{{"--web", "65536"}, 2, "--web: '65536' has no port 0..65535"},
        CommandCase{
            {"--web", "localhost:80"}, 2, "--web: 'localhost:80' has no numeric IPv4 or [IPv6] address"},
        CommandCase{{"--web", "::1:80"}, 2, "--web: '::1:80' is not [ADDRESS:]PORT"},
        CommandCase{{"--web", "[::1]"}, 2, "--web: '[::1]' is not [ADDRESS:]PORT"},
        CommandCase{{"--web="}, 2, "--web: '' has no port 0..65535"},
        CommandCase{{"--osc", "9000"}, 2, "--osc: '9000' is not HOST:PORT"},
        CommandCase{{"--osc", "host:0"}, 2, "--osc: 'host:0' has no port 1..65535"},
        CommandCase{{"--osc", "[nohost]:9000"}, 2, "--osc: '[nohost]:9000' has no [IPv6] address"},
        CommandCase{{"--no-window=1"}, 2, "--no-window: takes no value"},
        CommandCase{{"--web-viewers", "0"}, 2, "--web-viewers: '0' is not a number of viewers 1..256"},
        CommandCase{{"--web-viewers=257"}, 2, "--web-viewers: '257' is not a number of viewers 1..256"},
        CommandCase{{"--no-window", "--hold", "2"},
                    2,
                    "--no-window: needs --web or --osc, or nothing would show the levels"},
        CommandCase{{"--layout="}, 2, "--layout: the file name is empty"},
        CommandCase{{"--over-log="}, 2, "--over-log: the file name is empty"},
        CommandCase{{"--web-read-only=yes"}, 2, "--web-read-only: takes no value"},
        CommandCase{{"--osc-listen", "host:9000"},
                    2,
                    "--osc-listen: 'host:9000' has no numeric IPv4 or [IPv6] address"},
        CommandCase{{"--web-allow-host", "evil.example/x"},
                    2,
                    "--web-allow-host: 'evil.example/x' is not a host name"},
        CommandCase{{"--web-allow-host="}, 2, "--web-allow-host: '' is not a host name"}));

// One file to offer to --layout and the answer expected. An empty refusal means the layout is
// accepted.
struct LayoutCase {
    enum class Made { file, fifo, folder };
    // Becomes the end of the test's name through the lambda in the instantiation, so it must be
    // unique in the table and made of letters and digits.
    const char* name;
    std::string text; // empty: the file is not there
    std::string refusal;
    // Looked at before the text, so the text of a FIFO or folder case is never written.
    Made made = Made::file; // a FIFO or a folder in the file's place
};

void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << c.name;
}

class LayoutOption : public testing::TestWithParam<LayoutCase> {};

// A layout file the plan cannot show ends the program with its reason before any window or client;
// one it can show goes on to the display, which is missing here.
TEST_P(LayoutOption, IsReadBeforeAnyWindowOrClient) {
    // The process id keeps test programs running side by side apart. Cases within one process
    // share the path, which is why it is cleared both before and after each run.
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("dg_layout_option_" + std::to_string(getpid()) + ".json");
    // Does nothing when the path is free. A leftover would make mkfifo fail, and would give the
    // "Missing" case a file to read.
    std::filesystem::remove_all(file);
    if (GetParam().made == LayoutCase::Made::fifo) {
        ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
    } else if (GetParam().made == LayoutCase::Made::folder) {
        std::filesystem::create_directory(file);
    } else if (!GetParam().text.empty()) {
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the program starts to read it.
        std::ofstream(file) << GetParam().text;
    }
    ChildProcess app({DOMEGAUGE_APP, "--layout", file.string()}, "",
                     {"DISPLAY=", "JACK_NO_START_SERVER=1", "ASAN_OPTIONS=detect_leaks=0"});
    const auto status = app.waitForExit(20000);
    // Done before the assertions, since a failing ASSERT leaves the test at once and the file
    // would stay behind.
    std::filesystem::remove_all(file);
    ASSERT_TRUE(status.has_value()) << app.errors();
    // Reaching the display's error, with status 1 instead of 2, is the proof that the layout was
    // accepted.
    if (GetParam().refusal.empty()) {
        EXPECT_EQ(*status, 1);
        EXPECT_EQ(app.errors().rfind("domeGauge64: cannot open the X display", 0), 0u) << app.errors();
    } else {
        EXPECT_EQ(*status, 2);
        EXPECT_EQ(app.errors(), "domeGauge64: --layout: " + file.string() + ": " + GetParam().refusal + "\n");
    }
    EXPECT_EQ(app.output(), "");
}

// The beginning of a speaker, left open after its last comma: each case appends its own "Channel"
// and the closing brace.
const std::string kSpeaker =
    R"({"Azimuth": 0, "Elevation": 0, "Radius": 1, "IsImaginary": false, "Gain": 1, )";

// In the channel case the first speaker is valid and the second asks for 65, one past the last
// input; the refusal names it Loudspeakers[1] because the index counts from 0.
INSTANTIATE_TEST_SUITE_P(
    Files, LayoutOption,
    testing::Values(
        LayoutCase{"Missing", "", "cannot be read (No such file or directory)"},
        LayoutCase{"NotJson", "LoudspeakerLayout", "not JSON (at byte 1)"},
        // Opened before it was looked at, a FIFO without a writer held the program for ever.
        LayoutCase{"Fifo", "", "not a regular file", LayoutCase::Made::fifo},
        LayoutCase{"Folder", "", "is a directory", LayoutCase::Made::folder},
        LayoutCase{"ChannelBeyondTheInputs",
                   R"({"LoudspeakerLayout": {"Loudspeakers": [)" + kSpeaker + R"("Channel": 1}, )" +
                       kSpeaker + R"("Channel": 65}]}})",
                   "Loudspeakers[1]: Channel 65 is outside 1..64"},
        LayoutCase{"Accepted",
                   R"({"LoudspeakerLayout": {"Loudspeakers": [)" + kSpeaker + R"("Channel": 1}]}})", ""}),
    [](const testing::TestParamInfo<LayoutCase>& c) { return std::string(c.param.name); });

// Without a display the program says what to do instead of aborting inside the window library.
TEST(NoDisplay, SaysSoInOneLineAndEndsWithStatusOne) {
    // The value given to DISPLAY and the way the message names it: an empty value is reported as
    // not set, any other is quoted.
    struct DisplayCase {
        std::string display;
        std::string named;
    };
    for (const DisplayCase& c : {DisplayCase{"", "(DISPLAY is not set)"}, DisplayCase{":987", "':987'"}}) {
        ChildProcess app({DOMEGAUGE_APP}, "", {"DISPLAY=" + c.display, "ASAN_OPTIONS=detect_leaks=0"});
        const auto status = app.waitForExit(20000);
        ASSERT_TRUE(status.has_value()) << "killed by a signal? " << app.errors();
        EXPECT_EQ(*status, 1);
        EXPECT_EQ(app.errors(),
                  "domeGauge64: cannot open the X display " + c.named +
                      "; run it on a desktop, or through scripts/run, which starts a virtual one\n");
        EXPECT_EQ(app.output(), "") << "nothing else was started";
    }
}

// A web view that cannot listen ends the program with the reason, also without a JACK server.
TEST(WebAddressTaken, EndsTheProgramWithStatusOneAndTheReason) {
    const int taken = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(taken, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    // The port is still 0 here, so the kernel picks a free one and the test cannot collide with a
    // service already running.
    ASSERT_EQ(bind(taken, reinterpret_cast<sockaddr*>(&address), size), 0);
    ASSERT_EQ(listen(taken, 1), 0);
    // Reads back the port the kernel chose, in network byte order, so that the program can be sent
    // to the same one.
    ASSERT_EQ(getsockname(taken, reinterpret_cast<sockaddr*>(&address), &size), 0);
    const std::string where = "127.0.0.1:" + std::to_string(ntohs(address.sin_port));
    ChildProcess app({DOMEGAUGE_APP, "--no-window", "--web", where}, "",
                     {"DISPLAY=", "JACK_NO_START_SERVER=1", "JACK_DEFAULT_SERVER=domegauge_none_here"});
    const auto status = app.waitForExit(20000);
    // Kept open until the program has ended; closed earlier, the port would be free and the
    // program could listen on it.
    close(taken);
    ASSERT_TRUE(status.has_value()) << app.errors();
    EXPECT_EQ(*status, 1);
    // Searched for, not compared whole, so other lines on standard error, such as libjack's about
    // the absent server, do not matter.
    EXPECT_NE(
        app.errors().find("domeGauge64: --web: cannot listen on " + where + ": Address already in use\n"),
        std::string::npos)
        << app.errors();
    EXPECT_NE(app.output().find("Morva is Running =0\n"), std::string::npos) << app.output();
}

// An over log that cannot be opened ends the program before any client, naming the file.
TEST(OverLogUnopenable, EndsTheProgramWithStatusTwoAndOneLine) {
    // Opening for appending would create a missing file but not a missing folder, so this fails
    // with "No such file or directory" whatever rights the user has.
    const std::string file = "/nonexistent-" + std::to_string(getpid()) + "/overs.jsonl";
    // --no-window is refused without --web or --osc, so a web address is given; its port 0 cannot
    // be taken already.
    ChildProcess app({DOMEGAUGE_APP, "--no-window", "--web", "127.0.0.1:0", "--over-log", file}, "",
                     {"DISPLAY=", "JACK_NO_START_SERVER=1", "JACK_DEFAULT_SERVER=domegauge_none_here"});
    const auto status = app.waitForExit(20000);
    ASSERT_TRUE(status.has_value()) << app.errors();
    EXPECT_EQ(*status, 2);
    EXPECT_EQ(app.errors(), "domeGauge64: --over-log: cannot open '" + file +
                                "' for appending: No such file or directory\n");
    // The taken web address does leave a "Morva is Running =0" line here; the empty output shows
    // that the log is opened before that point.
    EXPECT_EQ(app.output(), "");
}

// libjack overran its stack on such a name; the meter says what is wrong instead. A --server
// given beside it makes the environment's name irrelevant.
TEST(OverlongServerName, FromTheEnvironmentEndsWithStatusOneAndOneLine) {
    const std::string environment = "JACK_DEFAULT_SERVER=" + std::string(270, 's');
    // The display is missing too, yet the message expected is the one about the name: the name is
    // judged first.
    ChildProcess app({DOMEGAUGE_APP}, "", {"DISPLAY=", environment, "ASAN_OPTIONS=detect_leaks=0"});
    const auto status = app.waitForExit(20000);
    ASSERT_TRUE(status.has_value()) << "killed by a signal? " << app.errors();
    EXPECT_EQ(*status, 1);
    EXPECT_EQ(app.errors(),
              "domeGauge64: JACK_DEFAULT_SERVER is 270 characters long, longer than JACK's 255 for "
              "a server name; set it to the name of a running server, or unset it\n");

    // Same overlong name in the environment, but now the run gets as far as the display's error,
    // so the name was not held against it.
    ChildProcess named({DOMEGAUGE_APP, "--server", "studio"}, "",
                       {"DISPLAY=", environment, "ASAN_OPTIONS=detect_leaks=0"});
    ASSERT_TRUE(named.waitForExit(20000).has_value());
    EXPECT_NE(named.errors().find("cannot open the X display"), std::string::npos) << named.errors();
}

} // namespace
