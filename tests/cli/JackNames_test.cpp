// The limits on names handed to JACK, at their exact edges.
#include "cli/JackNames.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

TEST(JackNames, ClientAndServerNamesAreJudgedAtTheirLimits) {
    // A name of exactly the limit passes and one character more fails, so an off-by-one in either
    // direction breaks one of these two checks.
    EXPECT_EQ(clientNameProblem(std::string(kLongestClientName, 'n')), std::nullopt);
    EXPECT_EQ(clientNameProblem(std::string(kLongestClientName + 1, 'n')),
              "'" + std::string(kLongestClientName + 1, 'n') + "' is longer than 63 characters");
    // JACK separates client from port with a colon in full port names, so a client name cannot
    // hold one.
    EXPECT_EQ(clientNameProblem("a:b"), "'a:b' contains ':'");
    EXPECT_EQ(clientNameProblem(""), "the client name is empty");

    EXPECT_EQ(serverNameProblem(std::string(kLongestServerName, 's')), std::nullopt);
    EXPECT_EQ(serverNameProblem(std::string(kLongestServerName + 1, 's')),
              "the server name is 256 characters long, longer than JACK's 255");
    EXPECT_EQ(serverNameProblem(""), "the server name is empty");
}

TEST(JackNames, EnvironmentServerNameIsJudgedLikeTheOption) {
    const char* saved = std::getenv("JACK_DEFAULT_SERVER");
    // Copied before the first setenv, which may invalidate the text getenv returned; afterwards
    // the pointer is only tested for null.
    const std::string kept = saved ? saved : "";
    setenv("JACK_DEFAULT_SERVER", std::string(kLongestServerName, 's').c_str(), 1);
    EXPECT_EQ(environmentServerProblem(), std::nullopt);
    setenv("JACK_DEFAULT_SERVER", std::string(270, 's').c_str(), 1);
    EXPECT_EQ(environmentServerProblem(),
              "JACK_DEFAULT_SERVER is 270 characters long, longer than JACK's 255 for a "
              "server name; set it to the name of a running server, or unset it");
    // An unset variable counts as no problem, unlike an empty name given directly.
    unsetenv("JACK_DEFAULT_SERVER");
    EXPECT_EQ(environmentServerProblem(), std::nullopt);
    // EXPECT failures do not end the test, so this restore still runs; a variable that was unset
    // at the start stays unset.
    if (saved) {
        setenv("JACK_DEFAULT_SERVER", kept.c_str(), 1);
    }
}

// The patching client's name fits JACK's limit with room for the "-NN" JACK adds to a taken name.
TEST(JackNames, PatchbayNameFitsWhateverTheOwnersName) {
    EXPECT_EQ(patchbayClientName("peakwatch", "-connect"), "peakwatch-connect");
    const std::string longest(kLongestClientName, 'm');
    const std::string name = patchbayClientName(longest, "-connect");
    // The owner's name is cut, never the suffix: 51 + 8 gives 59, and "-NN" makes 62, within 63.
    EXPECT_EQ(name, std::string(51, 'm') + "-connect");
    EXPECT_LE(name.size() + 3, kLongestClientName);
}

} // namespace
