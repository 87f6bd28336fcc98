#include "cli/PortPattern.h"

#include "cli/CommandLine.h"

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

// One open group while a pattern is read: the size of its finished parts, whether one of its
// alternatives can match nothing, and its last atom, which a repetition that follows applies to.
struct Level {
    std::size_t size = 0;
    bool nullableBranchSeen = false; // a finished alternative matches nothing
    bool branchNullable = true;      // every finished atom of this alternative can match nothing
    bool hasLast = false;
    std::size_t last = 0;
    bool lastNullable = false;

    void startAtom(std::size_t atomSize, bool nullable) {
        foldLast();
        hasLast = true;
        last = atomSize;
        lastNullable = nullable;
    }
    void nextBranch() {
        foldLast();
        nullableBranchSeen = nullableBranchSeen || branchNullable;
        branchNullable = true;
    }
    std::size_t closedSize() {
        foldLast();
        return size;
    }
    bool closedNullable() {
        foldLast();
        return nullableBranchSeen || branchNullable;
    }

private:
    void foldLast() {
        if (hasLast) {
            size = capped(size + last);
            branchNullable = branchNullable && lastNullable;
            hasLast = false;
        }
    }
};

// The repetition counts of "{m}", "{m,}", "{m,n}" or an operator: the least, and the largest
// number of copies the compiler spells out ("{m,}" spells out m copies and then a star).
struct Count {
    int least;
    int largest;
};

// The size of a pattern as glibc compiles it: each atom counts 1, a group the sum of its parts,
// and a repetition multiplies what it repeats by its largest count (x+ is compiled as x x*).
class ExpansionCount {
public:
    explicit ExpansionCount(std::string_view pattern) : fPattern(pattern) {}

    // The failure message, or nothing with size() set.
    std::optional<std::string> scan() {
        std::vector<Level> levels(1); // the outermost, then every open group
        for (fAt = 0; fAt < fPattern.size();) {
            Level& level = levels.back();
            const char c = fPattern[fAt];
            if (c == '\\') {
                if (fAt + 1 < fPattern.size() &&
                    std::isdigit(static_cast<unsigned char>(fPattern[fAt + 1]))) {
                    return quoted(fPattern) + " has a back-reference (\\" + fPattern[fAt + 1] +
                           "), which port patterns cannot take";
                }
                fAt += 2;
                level.startAtom(1, false);
            } else if (c == '[') {
                skipBracket();
                level.startAtom(1, false);
            } else if (c == '(') {
                levels.emplace_back();
                if (levels.size() > static_cast<std::size_t>(kDeepestPatternNesting) + 1) {
                    return quoted(fPattern) + " nests groups deeper than " +
                           std::to_string(kDeepestPatternNesting);
                }
                ++fAt;
            } else if (c == ')' && levels.size() > 1) {
                Level group = levels.back();
                levels.pop_back();
                levels.back().startAtom(std::max<std::size_t>(group.closedSize(), 1), group.closedNullable());
                ++fAt;
            } else if (c == '|') {
                level.nextBranch();
                ++fAt;
            } else if (c == '*' || c == '?' || c == '+' || c == '{') {
                const auto count = c == '{' ? interval() : std::optional<Count>(Count{c == '+' ? 1 : 0, 2});
                if (!count) {
                    ++fAt; // not a count: an ordinary character, or a mistake regcomp reports
                    level.startAtom(1, false);
                    continue;
                }
                if (count->largest > kMostPatternRepeats) {
                    return quoted(fPattern) + " repeats more than " + std::to_string(kMostPatternRepeats) +
                           " times";
                }
                // glibc's compiler takes exponential time over a loop of parts that match nothing.
                if (level.hasLast && level.lastNullable) {
                    return quoted(fPattern) + " repeats a part that can match nothing (as in (a*)+)";
                }
                if (c != '{') {
                    ++fAt;
                }
                // x* and x? cost x once; x+ is compiled as x x*; a count spells x out that often.
                const int copies = c == '{' ? std::max(count->largest, 1) : (c == '+' ? 2 : 1);
                level.last = capped(level.last * static_cast<std::size_t>(copies));
                level.lastNullable = count->least == 0;
            } else {
                ++fAt;
                // Anchors match no character: repeated, they loop over nothing.
                level.startAtom(1, c == '^' || c == '$');
            }
        }
        while (levels.size() > 1) { // an unclosed group: regcomp refuses it, its size still counts
            Level group = levels.back();
            levels.pop_back();
            levels.back().startAtom(group.closedSize(), group.closedNullable());
        }
        fSize = levels.back().closedSize();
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

    // The counts of "{m}", "{m,}" or "{m,n}" at fAt, moving past it; nothing, not moving, when no
    // such count starts there.
    std::optional<Count> interval() {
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
        return Count{*low, std::max(*low, *high)};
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
