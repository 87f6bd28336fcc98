// A port pattern from the command line (a POSIX extended regular expression over full port names),
// checked so that compiling and matching it stay small: glibc's compiler spells every counted
// repetition out, nested counts multiply, and its back-references (a glibc addition to POSIX
// extended expressions) make one match take exponential time.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

inline constexpr std::size_t kLongestPortPattern = 256;
// The largest count in a{m,n}: port names are at most a few hundred characters long.
inline constexpr int kMostPatternRepeats = 100;
// The pattern's size once every count is spelt out, which is what compiling and matching cost.
inline constexpr std::size_t kLargestPatternExpansion = 256;
inline constexpr int kDeepestPatternNesting = 8;

// What is wrong with the pattern, as the rest of a message after the option's name; nothing when
// libjack may compile and match it. The pattern is compiled here only after it passed the bounds.
std::optional<std::string> portPatternProblem(std::string_view pattern);
