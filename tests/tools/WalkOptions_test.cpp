// The walk's command line: what each option sets, and how a bad one ends the program.
#include "tools/walk/WalkOptions.h"

#include "ChildProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Checks how command-line arguments become a WalkCommand and how the built program ends when they
// are wrong. Accepted arguments are tested in process through parseWalkOptions, row by row from
// one table. Refused ones go through the same parser and then through the program as a child
// process, which adds the exit status and the text on both output streams. Status 2 stands for a
// bad command line, 1 for a failure after it was accepted, and 0 for help.
struct GoodCase {
    std::vector<std::string> arguments;
    float levelDb;
    double burstSeconds;
    std::optional<int> channel;
    WalkOrder order;
    std::string target;
    bool connect;
};

// GoogleTest finds this overload by argument type and uses it to show the row in test listings and
// failures.
void PrintTo(const GoodCase& c, std::ostream* os) {
    for (const std::string& a : c.arguments) {
        *os << a << ' ';
    }
}

// Each row states the full expected result, so an option that is not given must leave its default:
// -12 dB, 0.5 s, no channel, channel order, target peakwatch, connecting. When an option is
// repeated the last one counts: -3 followed by -9 gives -9. The rows with 0 dB, 60 s and channels
// 0 and 63 sit on the edges of the accepted ranges.
const GoodCase kGood[] = {
    {{}, -12.0f, 0.5, std::nullopt, WalkOrder::channel, "peakwatch", true},
    {{"--level", "-20"}, -20.0f, 0.5, std::nullopt, WalkOrder::channel, "peakwatch", true},
    {{"--level=-6.5"}, -6.5f, 0.5, std::nullopt, WalkOrder::channel, "peakwatch", true},
    {{"--level", "0"}, 0.0f, 0.5, std::nullopt, WalkOrder::channel, "peakwatch", true},
    {{"--level", "-3", "--level", "-9"}, -9.0f, 0.5, std::nullopt, WalkOrder::channel, "peakwatch", true},
    {{"--burst", "0.25"}, -12.0f, 0.25, std::nullopt, WalkOrder::channel, "peakwatch", true},
    {{"--burst=60"}, -12.0f, 60.0, std::nullopt, WalkOrder::channel, "peakwatch", true},
    {{"--channel", "0"}, -12.0f, 0.5, 0, WalkOrder::channel, "peakwatch", true},
    {{"--channel=63"}, -12.0f, 0.5, 63, WalkOrder::channel, "peakwatch", true},
    {{"--order", "ring"}, -12.0f, 0.5, std::nullopt, WalkOrder::ring, "peakwatch", true},
    {{"--order", "ring", "--order=channel"},
     -12.0f,
     0.5,
     std::nullopt,
     WalkOrder::channel,
     "peakwatch",
     true},
    {{"--target", "meter2", "--no-connect"}, -12.0f, 0.5, std::nullopt, WalkOrder::channel, "meter2", false},
    {{"--no-connect", "--burst", "2", "--order", "ring", "--channel", "5", "--level", "-1"},
     -1.0f,
     2.0,
     5,
     WalkOrder::ring,
     "peakwatch",
     false},
};

class WalkOptionsGood : public testing::TestWithParam<GoodCase> {};

TEST_P(WalkOptionsGood, SetWhatTheySay) {
    const GoodCase& c = GetParam();
    const WalkCommand command = parseWalkOptions(c.arguments);
    // Stops here on a refusal, because the options mean something only when the action is run.
    ASSERT_EQ(command.action, WalkCommand::Action::run) << command.message;
    // Exact equality holds because the levels and bursts in the table are binary fractions. A
    // value such as 0.1 would make the check depend on rounding to float or double.
    EXPECT_EQ(command.options.levelDb, c.levelDb);
    EXPECT_EQ(command.options.burstSeconds, c.burstSeconds);
    EXPECT_EQ(command.options.channel, c.channel);
    EXPECT_EQ(command.options.order, c.order);
    EXPECT_EQ(command.options.target, c.target);
    EXPECT_EQ(command.options.connect, c.connect);
}

INSTANTIATE_TEST_SUITE_P(Table, WalkOptionsGood, testing::ValuesIn(kGood));

// GoodCase has no fields for these three, so they are checked apart from the table. Without the
// options, server and ports stay unset instead of becoming empty strings.
TEST(WalkOptions, NameServerAndPortsAreKept) {
    const WalkCommand none = parseWalkOptions({});
    EXPECT_EQ(none.options.clientName, "domewalk");
    EXPECT_EQ(none.options.server, std::nullopt);
    EXPECT_EQ(none.options.ports, std::nullopt);
    // 63 characters is the longest client name accepted, as 64 is refused in kBad; 255 is the
    // limit for a server name.
    const WalkCommand all =
        parseWalkOptions({"--name", std::string(63, 'w'), "--server=" + std::string(255, 's'), "--ports",
                          "system:playback_.*"});
    ASSERT_EQ(all.action, WalkCommand::Action::run) << all.message;
    EXPECT_EQ(all.options.clientName, std::string(63, 'w'));
    EXPECT_EQ(all.options.server, std::string(255, 's'));
    EXPECT_EQ(all.options.ports, "system:playback_.*");
}

TEST(WalkOptions, HelpWinsOverWhatFollowsButNotOverAnEarlierMistake) {
    // Arguments are judged from left to right and help ends the parsing, so the unknown option
    // after it is never reached. In the reverse order the unknown option fails first.
    EXPECT_EQ(parseWalkOptions({"--help", "--bogus"}).action, WalkCommand::Action::help);
    EXPECT_EQ(parseWalkOptions({"--level", "-3", "-h"}).action, WalkCommand::Action::help);
    EXPECT_EQ(parseWalkOptions({"--bogus", "--help"}).action, WalkCommand::Action::fail);
}

struct BadCase {
    std::vector<std::string> arguments;
    std::string named; // the option or argument the message must name
};

// The brackets keep empty arguments and leading spaces visible, as in [--target] [] or [--burst] [
// 1].
void PrintTo(const BadCase& c, std::ostream* os) {
    for (const std::string& a : c.arguments) {
        *os << '[' << a << "] ";
    }
}

// Several rows lie just past an accepted edge: 0.01 dB, 60.5 s, channel 64, a 64-character name.
// Numbers must fill the whole argument, so -12dB, a leading space and +3 are refused. Flags take
// no value, and --step cannot be combined with --channel, although each is valid alone.
const BadCase kBad[] = {
    {{"--bogus"}, "--bogus"},
    {{"-x"}, "-x"},
    {{"stray"}, "stray"},
    {{"--level"}, "--level"},
    {{"--level", "abc"}, "--level"},
    {{"--level", "-12dB"}, "--level"},
    {{"--level", "nan"}, "--level"},
    {{"--level", "-inf"}, "--level"},
    {{"--level", "0.01"}, "--level"},
    {{"--level="}, "--level"},
    {{"--burst", "0"}, "--burst"},
    {{"--burst", "-0.5"}, "--burst"},
    {{"--burst", "60.5"}, "--burst"},
    {{"--burst", " 1"}, "--burst"},
    {{"--channel", "64"}, "--channel"},
    {{"--channel", "-1"}, "--channel"},
    {{"--channel", "1.5"}, "--channel"},
    {{"--channel", "+3"}, "--channel"},
    {{"--order", "spiral"}, "--order"},
    {{"--order"}, "--order"},
    {{"--target", ""}, "--target"},
    {{"--no-connect=yes"}, "--no-connect"},
    {{"--channel", "3", "--burst"}, "--burst"},
    {{"--name", std::string(64, 'n')}, "--name"},
    {{"--name", "walk:1"}, "--name"},
    {{"--server", std::string(270, 's')}, "--server"},
    {{"--ports", "(.*)(.*)\\2\\1x"}, "--ports"},
    {{"--ports", ".{0,32767}"}, "--ports"},
    {{"--ports", "system:(playback"}, "--ports"},
    {{"--step=yes"}, "--step"},
    {{"--step", "--channel", "3"}, "--channel"},
    {{"--layout", ""}, "--layout"},
};

// Through the program itself: the status, one line on standard error, nothing played or said.
class WalkOptionsBad : public testing::TestWithParam<BadCase> {};

TEST_P(WalkOptionsBad, EndTheProgramWithStatusTwoAndOneLineNamingTheOption) {
    const BadCase& c = GetParam();
    // Tried in process first, so a failure shows whether the parser or the program's handling of
    // its result is at fault.
    EXPECT_EQ(parseWalkOptions(c.arguments).action, WalkCommand::Action::fail);

    std::vector<std::string> argv = {DOMEGAUGE_WALK};
    argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
    // No server by this name: a program that got past its options would fail with 1, not 2.
    ChildProcess walk(argv, "", {"JACK_DEFAULT_SERVER=domegauge_absent", "JACK_NO_START_SERVER=1"});
    ASSERT_TRUE(walk.started());
    const auto status = walk.waitForExit(10000);
    // An empty status means no normal exit within the 10 s, so it must be ruled out before the
    // dereference below.
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(*status, 2) << walk.errors();
    const std::string& errors = walk.errors();
    // Exactly one newline: the message is a complete line, with no usage text after it.
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    EXPECT_NE(errors.find(c.named), std::string::npos) << errors;
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    EXPECT_EQ(errors.rfind("domeGauge64-walk: ", 0), 0u) << errors;
    EXPECT_EQ(walk.output(), "");
}

INSTANTIATE_TEST_SUITE_P(Table, WalkOptionsBad, testing::ValuesIn(kBad));

TEST(WalkOptions, HelpPrintsEveryOptionAndEndsWithStatusZero) {
    ChildProcess walk({DOMEGAUGE_WALK, "--help"});
    const auto status = walk.waitForExit(10000);
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(*status, 0);
    // The placeholder is part of the searched text, so renaming DB or SECONDS in the help fails
    // here too.
    for (const char* option : {"--level DB", "--burst SECONDS", "--channel N", "--order ORDER", "ring",
                               "--target CLIENT", "--ports REGEX", "--no-connect", "--name NAME",
                               "--server NAME", "--help", "--step", "--verbose", "--layout FILE"}) {
        EXPECT_NE(walk.output().find(option), std::string::npos) << option;
    }
    // Requested help belongs on standard output, leaving standard error empty.
    EXPECT_EQ(walk.errors(), "");
}

// libjack overran its stack on such a name; the walk says what is wrong instead.
TEST(WalkOptions, OverlongServerNameInTheEnvironmentEndsWithStatusOneAndOneLine) {
    // The command line is empty and therefore valid; the name arrives through the environment
    // alone, which is why the status is 1 and not 2.
    ChildProcess walk({DOMEGAUGE_WALK}, "",
                      {"JACK_DEFAULT_SERVER=" + std::string(270, 's'), "JACK_NO_START_SERVER=1"});
    const auto status = walk.waitForExit(10000);
    ASSERT_TRUE(status.has_value()) << "killed by a signal? " << walk.errors();
    EXPECT_EQ(*status, 1);
    // The whole text is compared, including the measured length of 270, so any rewording of the
    // message has to be repeated here.
    EXPECT_EQ(walk.errors(),
              "domeGauge64-walk: JACK_DEFAULT_SERVER is 270 characters long, longer than JACK's "
              "255 for a server name; set it to the name of a running server, or unset it\n");
}

} // namespace
