#include "app/AppOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Accepted command lines and what they set; refused ones are tested through the program, with the
// lines it prints and its exit status.
TEST(AppOptions, GoodCommandLinesSetWhatTheyName) {
    {
        const AppCommand none = parseAppOptions({});
        EXPECT_EQ(none.action, AppCommand::Action::run);
        EXPECT_FALSE(none.options.clientName);
        EXPECT_FALSE(none.options.server);
        EXPECT_FALSE(none.options.connect);
        EXPECT_EQ(none.options.holdSeconds, 0.0);
        EXPECT_EQ(none.options.framesPerSecond, 60);
        EXPECT_FALSE(none.options.reconnect);
    }
    const AppCommand all =
        parseAppOptions({"--name", "dome2", "--server=studio", "--connect", "system:capture_.*", "--hold=1.5",
                         "--fps", "1", "--fps=1000", "--reconnect"});
    ASSERT_EQ(all.action, AppCommand::Action::run) << all.message;
    EXPECT_EQ(all.options.clientName, "dome2");
    EXPECT_EQ(all.options.server, "studio");
    EXPECT_EQ(all.options.connect, "system:capture_.*");
    EXPECT_EQ(all.options.holdSeconds, 1.5);
    EXPECT_EQ(all.options.framesPerSecond, 1000); // the later one wins
    EXPECT_TRUE(all.options.reconnect);

    // The edges of each range are accepted.
    EXPECT_EQ(parseAppOptions({"--hold", "60"}).options.holdSeconds, 60.0);
    EXPECT_EQ(parseAppOptions({"--hold", "0"}).options.holdSeconds, 0.0);
    EXPECT_EQ(parseAppOptions({"--name", std::string(63, 'n')}).action, AppCommand::Action::run);
    // --help ends the reading, so what follows it is not judged.
    EXPECT_EQ(parseAppOptions({"--fps", "5", "--help", "--bogus"}).action, AppCommand::Action::help);
}

} // namespace
