/*
 * Checks how parseAppOptions turns a list of arguments into a command: an action (run, help or
 * fail) and the options that go with it. The parser is called directly, so no program, window or
 * audio server is involved. Each call parses a complete list of its own, and nothing carries over
 * from one to the next. One test covers defaults, both ways of writing a value and range edges;
 * the other sends a table of network addresses through one loop.
 */
#include "app/AppOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Accepted command lines and what they set; refused ones are tested through the program, with the
// lines it prints and its exit status.
TEST(AppOptions, GoodCommandLinesSetWhatTheyName) {
    {
        // An empty command line is valid and runs the gauge, so these checks hold every default in
        // one place; a changed default must be changed here too.
        const AppCommand none = parseAppOptions({});
        EXPECT_EQ(none.action, AppCommand::Action::run);
        // The options without a default value convert to false while they are not given, which
        // keeps "not given" apart from any text the user could pass.
        EXPECT_FALSE(none.options.clientName);
        EXPECT_FALSE(none.options.server);
        EXPECT_FALSE(none.options.connect);
        EXPECT_EQ(none.options.holdSeconds, 0.0);
        EXPECT_EQ(none.options.framesPerSecond, 30);
        EXPECT_EQ(none.options.overThresholdDb, 0.0f);
        EXPECT_EQ(none.options.windowWidth, 601u);
        EXPECT_EQ(none.options.windowHeight, 451u);
        EXPECT_FALSE(none.options.fullscreen);
        EXPECT_EQ(none.options.webViewers, 32);
        EXPECT_FALSE(none.options.noWindow);
        EXPECT_FALSE(none.options.reconnect);
        EXPECT_FALSE(none.options.overLog);
        EXPECT_FALSE(none.options.webReadOnly);
        EXPECT_FALSE(none.options.oscListen);
        EXPECT_FALSE(none.options.truePeak);
    }
    // Mixes the two spellings, a value as the next argument and a value after an equals sign,
    // since both must reach the same field.
    const AppCommand all =
        parseAppOptions({"--name", "dome2", "--server=studio", "--connect", "system:capture_.*", "--hold=1.5",
                         "--fps", "1", "--fps=1000", "--reconnect"});
    // Stops here if the line was refused, because the options below would then say nothing; the
    // parser's message tells why.
    ASSERT_EQ(all.action, AppCommand::Action::run) << all.message;
    EXPECT_EQ(all.options.clientName, "dome2");
    EXPECT_EQ(all.options.server, "studio");
    EXPECT_EQ(all.options.connect, "system:capture_.*");
    // 1.5, like -6.5 below, has an exact binary form, so comparing without a tolerance holds.
    EXPECT_EQ(all.options.holdSeconds, 1.5);
    EXPECT_EQ(all.options.framesPerSecond, 1000); // the later one wins
    // The value -6.5 begins with a dash and must still be read as the value of --over, not as
    // another option.
    const AppCommand display =
        parseAppOptions({"--over", "-6.5", "--size=1202x902", "--fullscreen", "--true-peak"});
    ASSERT_EQ(display.action, AppCommand::Action::run) << display.message;
    EXPECT_EQ(display.options.overThresholdDb, -6.5f);
    EXPECT_EQ(display.options.windowWidth, 1202u);
    EXPECT_EQ(display.options.windowHeight, 902u);
    EXPECT_TRUE(display.options.fullscreen);
    EXPECT_TRUE(display.options.truePeak);
    EXPECT_TRUE(all.options.reconnect);
    const AppCommand overs = parseAppOptions({"--over-log", "/var/log/overs.jsonl", "--web-read-only"});
    ASSERT_EQ(overs.action, AppCommand::Action::run) << overs.message;
    EXPECT_EQ(overs.options.overLog, "/var/log/overs.jsonl");
    EXPECT_TRUE(overs.options.webReadOnly);
    // An empty path is refused rather than taken as a log without a name.
    EXPECT_EQ(parseAppOptions({"--over-log", ""}).action, AppCommand::Action::fail);

    // The edges of each range are accepted.
    EXPECT_EQ(parseAppOptions({"--hold", "60"}).options.holdSeconds, 60.0);
    EXPECT_EQ(parseAppOptions({"--hold", "0"}).options.holdSeconds, 0.0);
    EXPECT_EQ(parseAppOptions({"--over", "-30"}).options.overThresholdDb, -30.0f);
    EXPECT_EQ(parseAppOptions({"--over", "10"}).options.overThresholdDb, 10.0f);
    // The smallest window is half the default 601x451, rounded up: 300.5 becomes 301 and 225.5
    // becomes 226.
    EXPECT_EQ(parseAppOptions({"--size", "301x226"}).options.windowHeight, 226u);
    // For a name the range is its length, so only acceptance of 63 characters is checked.
    EXPECT_EQ(parseAppOptions({"--name", std::string(63, 'n')}).action, AppCommand::Action::run);
    EXPECT_EQ(parseAppOptions({"--web-viewers", "1"}).options.webViewers, 1);
    EXPECT_EQ(parseAppOptions({"--web-viewers", "256"}).options.webViewers, 256);
    // --help ends the reading, so what follows it is not judged.
    EXPECT_EQ(parseAppOptions({"--fps", "5", "--help", "--bogus"}).action, AppCommand::Action::help);
}

// The web view's and OSC's addresses as they are read; the address defaults to this machine only.
TEST(AppOptions, NetworkAddressesAreReadWithTheirDefaults) {
    // One command line and the addresses it must give. Each address is flattened into host and
    // port, and an option that is not given is expected as an empty host with port 0.
    struct AddressCase {
        std::vector<std::string> arguments;
        std::string webHost; // empty: no web view
        int webPort;
        std::string oscHost; // empty: no OSC
        int oscPort;
        std::string listenHost = ""; // empty: no --osc-listen
        int listenPort = 0;
    };
    // A number alone is a port on the loopback. Brackets keep the colons of an IPv6 host apart
    // from the one before the port: [::1]:65535 gives host ::1 and port 65535. Port 0 is a valid
    // value, so in the row for --web 0 only the host shows that the web view was asked for.
    const AddressCase cases[] = {
        {{"--web", "8064"}, "127.0.0.1", 8064, "", 0},
        {{"--web=0.0.0.0:8064"}, "0.0.0.0", 8064, "", 0},
        {{"--web", "0"}, "127.0.0.1", 0, "", 0},
        {{"--web", "[::1]:65535"}, "::1", 65535, "", 0},
        {{"--osc", "mixer.local:9000"}, "", 0, "mixer.local", 9000},
        {{"--osc", "[fe80::1]:1", "--web", "1"}, "127.0.0.1", 1, "fe80::1", 1},
        {{"--no-window", "--osc", "localhost:7000"}, "", 0, "localhost", 7000},
        {{"--osc-listen", "9001"}, "", 0, "", 0, "127.0.0.1", 9001},
        {{"--osc-listen=0.0.0.0:0"}, "", 0, "", 0, "0.0.0.0", 0},
    };
    for (const AddressCase& c : cases) {
        const AppCommand command = parseAppOptions(c.arguments);
        ASSERT_EQ(command.action, AppCommand::Action::run) << c.arguments[0] << ": " << command.message;
        // Every row checks all three addresses, so an option that sets another one's address fails
        // as well.
        EXPECT_EQ(command.options.web ? command.options.web->host : "", c.webHost) << c.arguments[0];
        EXPECT_EQ(command.options.web ? command.options.web->port : 0, c.webPort) << c.arguments[0];
        EXPECT_EQ(command.options.osc ? command.options.osc->host : "", c.oscHost) << c.arguments[0];
        EXPECT_EQ(command.options.osc ? command.options.osc->port : 0, c.oscPort) << c.arguments[0];
        EXPECT_EQ(command.options.oscListen ? command.options.oscListen->host : "", c.listenHost)
            << c.arguments[0];
        EXPECT_EQ(command.options.oscListen ? command.options.oscListen->port : 0, c.listenPort)
            << c.arguments[0];
    }
}

} // namespace
