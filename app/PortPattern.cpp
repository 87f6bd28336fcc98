#include "app/PortPattern.h"

#include "app/CommandLine.h"

#include <regex.h>

#include <algorithm>
#include <cctype>
#include <vector>

namespace {

// Sizes count at most this far, so that sums and products of hostile counts never overflow.
constexpr std::size_t kCounted = kLargestPatternExpansion + 1;

std::size_t capped(std::size_t size) {
    return std::min(size, kCounted);
}

// The size of a pattern as glibc compiles it: each atom counts 1, a group the sum of its parts,
// and a repetition multiplies what it repeats by its largest count (x+ is compiled as x x*).
class ExpansionCount {
public:
    explicit ExpansionCount(std::string_view pattern) : fPattern(pattern) {}

    // The failure message, or nothing with size() set.
    std::optional<std::string> scan() {
        std::vector<std::size_t> groups{0}; // the size so far of every open group
        std::size_t last = 0;               // the size of the atom a repetition would apply to
        for (fAt = 0; fAt < fPattern.size();) {
            const char c = fPattern[fAt];
            if (c == '\\') {
                if (fAt + 1 < fPattern.size() &&
                    std::isdigit(static_cast<unsigned char>(fPattern[fAt + 1]))) {
                    return quoted(fPattern) + " has a back-reference (\\" + fPattern[fAt + 1] +
                           "), which port patterns cannot take";
                }
                fAt += 2;
                last = 1;
            } else if (c == '[') {
                skipBracket();
                last = 1;
            } else if (c == '(') {
                groups.push_back(0);
                if (groups.size() > static_cast<std::size_t>(kDeepestPatternNesting) + 1) {
                    return quoted(fPattern) + " nests groups deeper than " +
                           std::to_string(kDeepestPatternNesting);
                }
                ++fAt;
                continue; // an open group is not an atom yet
            } else if (c == ')' && groups.size() > 1) {
                last = std::max<std::size_t>(groups.back(), 1);
                groups.pop_back();
                ++fAt;
            } else if (c == '|') {
                ++fAt;
                continue; // the alternatives' sizes add up
            } else if (c == '*' || c == '?' || c == '+') {
                groups.back() = capped(groups.back() + (c == '+' ? last : 0));
                last = capped(last * (c == '+' ? 2 : 1));
                ++fAt;
                continue;
            } else if (c == '{') {
                const auto count = interval();
                if (!count) {
                    ++fAt; // not a count: an ordinary character, or a mistake regcomp reports
                    last = 1;
                } else if (*count > kMostPatternRepeats) {
                    return quoted(fPattern) + " repeats more than " + std::to_string(kMostPatternRepeats) +
                           " times";
                } else {
                    const std::size_t repeated = capped(last * static_cast<std::size_t>(std::max(*count, 1)));
                    groups.back() = capped(groups.back() + repeated - std::min(repeated, last));
                    last = repeated;
                    continue;
                }
            } else {
                ++fAt;
                last = 1;
            }
            groups.back() = capped(groups.back() + last);
        }
        while (groups.size() > 1) { // an unclosed group: regcomp refuses it, its size still counts
            const std::size_t inner = groups.back();
            groups.pop_back();
            groups.back() = capped(groups.back() + inner);
        }
        fSize = groups.back();
        return std::nullopt;
    }

    std::size_t size() const { return fSize; }

private:
    // Past a bracket expression, in which every character stands for itself, '\' included.
    void skipBracket() {
        std::size_t i = fAt + 1;
        if (i < fPattern.size() && fPattern[i] == '^') {
            ++i;
        }
        if (i < fPattern.size() && fPattern[i] == ']') {
            ++i;
        }
        while (i < fPattern.size() && fPattern[i] != ']') {
            const char kind = i + 1 < fPattern.size() ? fPattern[i + 1] : '\0';
            if (fPattern[i] == '[' && (kind == ':' || kind == '.' || kind == '=')) {
                const std::size_t close = fPattern.find(std::string{kind, ']'}, i + 2);
                i = close == std::string_view::npos ? fPattern.size() : close + 2;
            } else {
                ++i;
            }
        }
        fAt = std::min(i + 1, fPattern.size());
    }

    // The largest count of "{m}", "{m,}" or "{m,n}" at fAt, moving past it; nothing, not moving,
    // when no such count starts there. "{m,}" spells out m copies and then a star.
    std::optional<int> interval() {
        std::size_t i = fAt + 1;
        const auto number = [&]() -> std::optional<int> {
            const std::size_t start = i;
            int value = 0;
            while (i < fPattern.size() && std::isdigit(static_cast<unsigned char>(fPattern[i]))) {
                value = std::min(value * 10 + (fPattern[i] - '0'), kMostPatternRepeats + 1);
                ++i;
            }
            return i > start ? std::optional<int>(value) : std::nullopt;
        };
        std::optional<int> low = number();
        std::optional<int> high = low;
        if (i < fPattern.size() && fPattern[i] == ',') { // glibc reads "{,n}" as "{0,n}"
            ++i;
            high = number();
            high = high ? high : (low ? std::optional<int>(*low + 1) : std::nullopt);
            low = low ? low : 0;
        }
        if (!low || !high || i >= fPattern.size() || fPattern[i] != '}') {
            return std::nullopt;
        }
        fAt = i + 1;
        return std::max(*low, *high);
    }

    std::string_view fPattern;
    std::size_t fAt = 0;
    std::size_t fSize = 0;
};

} // namespace

std::optional<std::string> portPatternProblem(std::string_view pattern) {
    if (pattern.empty()) {
        return "the pattern is empty";
    }
    if (pattern.size() > kLongestPortPattern) {
        return "the pattern is " + std::to_string(pattern.size()) + " characters long, longer than " +
               std::to_string(kLongestPortPattern);
    }
    ExpansionCount expansion(pattern);
    if (auto problem = expansion.scan()) {
        return problem;
    }
    if (expansion.size() > kLargestPatternExpansion) {
        return quoted(pattern) + " is larger than " + std::to_string(kLargestPatternExpansion) +
               " characters once its repetitions are spelt out";
    }
    // The same compilation libjack applies, so that a pattern accepted here is one its port
    // listing accepts too.
    regex_t compiled;
    const std::string text(pattern);
    if (regcomp(&compiled, text.c_str(), REG_EXTENDED | REG_NOSUB) != 0) {
        return quoted(pattern) + " is not a regular expression";
    }
    regfree(&compiled);
    return std::nullopt;
}
