// Port patterns from the command line: those a user writes pass, those that make glibc's compiler
// or matcher run away are refused with a message saying why.
#include "cli/PortPattern.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(PortPattern, EverydayPatternsPass) {
    for (const std::string& pattern : std::initializer_list<std::string>{
             "system:capture_.*", ":capture_", "^system:playback_[0-9]+$", "renderer:from_slave_(1|2|3)",
             "a{100}", ".{0,100}", "(ab){0,64}", "x{1,}", "[\\1]", "[]\\2]", "[[:digit:]\\3]", "\\{1000\\}",
             "in_(_[0-9]+)?$", "(a(b?)c)+", "(x|y)*z", "^(a|)b", "((((((((a))))))))",
             std::string(kLongestPortPattern, 'a')}) {
        EXPECT_EQ(portPatternProblem(pattern), std::nullopt) << pattern;
    }
}

struct RefusedCase {
    std::string pattern;
    std::string problem;
};

TEST(PortPattern, RunawayPatternsAreRefusedWithTheReason) {
    const std::string tooLong(kLongestPortPattern + 1, 'a');
    const RefusedCase cases[] = {
        {"", "the pattern is empty"},
        {tooLong, "the pattern is 257 characters long, longer than 256"},
        // Each count is allowed, their product is not: glibc spells out 10^8 copies.
        {"(((a{1,100}){1,100}){1,100}){1,100}", "'(((a{1,100}){1,100}){1,100}){1,100}' is larger than 256 "
                                                "characters once its repetitions are spelt out"},
        {"(((a{0,100}){0,100}){0,100}){0,100}",
         "'(((a{0,100}){0,100}){0,100}){0,100}' repeats a part that can match nothing (as in (a*)+)"},
        {"a{10}{10}{10}", "'a{10}{10}{10}' is larger than 256 characters once its repetitions are spelt out"},
        {"(.|a){0,100}(.|a){0,100}",
         "'(.|a){0,100}(.|a){0,100}' is larger than 256 characters once its repetitions are spelt out"},
        {"((((((((a+)+)+)+)+)+)+)+)+",
         "'((((((((a+)+)+)+)+)+)+)+)+' is larger than 256 characters once its repetitions are spelt out"},
        {".{0,32767}", "'.{0,32767}' repeats more than 100 times"},
        {"a{101}", "'a{101}' repeats more than 100 times"},
        {"a{,101}", "'a{,101}' repeats more than 100 times"},
        {"a{99999999999999999999}", "'a{99999999999999999999}' repeats more than 100 times"},
        {"(.*)(.*)(.*)(.*)(.*)(.*)\\6\\5\\4\\3\\2\\1\\1\\2\\3\\4\\5\\6x",
         "'(.*)(.*)(.*)(.*)(.*)(.*)\\6\\5\\4\\3\\2\\1\\1\\2\\3\\4\\5\\6x' has a back-reference (\\6), which "
         "port "
         "patterns cannot take"},
        {"[a](b)\\1", "'[a](b)\\1' has a back-reference (\\1), which port patterns cannot take"},
        {"(((((((((a)))))))))", "'(((((((((a)))))))))' nests groups deeper than 8"},
        // Small, but a loop over parts that match nothing: glibc took over 30 s to compile the
        // second, which the fuzzer found past the size bound.
        {"0(){0,100}+(0}+});00",
         "'0(){0,100}+(0}+});00' repeats a part that can match nothing (as in (a*)+)"},
        {"(()?){0,50}+", "'(()?){0,50}+' repeats a part that can match nothing (as in (a*)+)"},
        {"(a*)+", "'(a*)+' repeats a part that can match nothing (as in (a*)+)"},
        {"(x|y?)*", "'(x|y?)*' repeats a part that can match nothing (as in (a*)+)"},
        {"a?{2}", "'a?{2}' repeats a part that can match nothing (as in (a*)+)"},
        {"^*x", "'^*x' repeats a part that can match nothing (as in (a*)+)"},
        {"system:(capture", "'system:(capture' is not a regular expression"},
        {"a{2,1}", "'a{2,1}' is not a regular expression"},
    };
    for (const RefusedCase& c : cases) {
        EXPECT_EQ(portPatternProblem(c.pattern), c.problem) << c.pattern;
    }
}

} // namespace
