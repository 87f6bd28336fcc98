/*
 * Checks how a list of changed rectangles is reduced to a few that can be redrawn separately. Each
 * test passes its list and the same window to disjointRectangles, then hands both input and result
 * to expectDrawable, which uses contains for coverage and meet for separation. A table pins exact
 * results for short lists, while a generated grid pins only how many rectangles remain.
 */
#include "display/DisjointRectangles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Rects = std::vector<sf::IntRect>;

const sf::IntRect kWindow(0, 0, 601, 451);

// Results are compared as this text, so a different order fails a case just as different numbers
// do.
std::string describe(const Rects& rects) {
    std::string text;
    for (const sf::IntRect& r : rects) {
        text += "(" + std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.width) +
                "x" + std::to_string(r.height) + ") ";
    }
    return text;
}

bool contains(const sf::IntRect& outer, const sf::IntRect& inner) {
    return inner.left >= outer.left && inner.top >= outer.top &&
           inner.left + inner.width <= outer.left + outer.width &&
           inner.top + inner.height <= outer.top + outer.height;
}

// The bounds are inclusive, so a shared edge or corner counts: {10,10,20,20} ends at x = 30, where
// {30,10,20,20} begins.
bool meet(const sf::IntRect& a, const sf::IntRect& b) {
    return a.left <= b.left + b.width && b.left <= a.left + a.width && a.top <= b.top + b.height &&
           b.top <= a.top + a.height;
}

// What drawing in part relies on, whatever the merging chose: every changed pixel is in some
// rectangle, no pixel in two (nor two rectangles side by side), and no more than the cap.
void expectDrawable(const Rects& given, const Rects& result) {
    EXPECT_LE(result.size(), kMostRectangles) << describe(result);
    for (const sf::IntRect& r : given) {
        // A rectangle without area changes no pixel, so the result may leave it out.
        if (r.width > 0 && r.height > 0) {
            EXPECT_TRUE(
                std::any_of(result.begin(), result.end(), [&](const auto& o) { return contains(o, r); }))
                << describe({r}) << "is in none of " << describe(result);
        }
    }
    for (std::size_t i = 0; i < result.size(); ++i) {
        for (std::size_t j = i + 1; j < result.size(); ++j) {
            EXPECT_FALSE(meet(result[i], result[j])) << describe(result);
        }
    }
}

struct Case {
    const char* what;
    Rects given;
    Rects expected;
};

TEST(DisjointRectangles, MergesOnlyWhatMeetsAndKeepsApartWhatDoesNot) {
    // In the chained case the first two do not meet, but the first and third form a box up to x =
    // 100, past the second's left edge at 90. In the last case a gap separates the two, yet they
    // cover 490 of the window's 601 columns, about 82%.
    const std::vector<Case> cases = {
        {"nothing changed", {}, {}},
        {"empty ones are dropped", {{10, 10, 0, 5}, {20, 20, 5, -1}}, {}},
        {"two speakers far apart stay two",
         {{0, 158, 76, 128}, {532, 158, 69, 128}},
         {{0, 158, 76, 128}, {532, 158, 69, 128}}},
        {"overlapping ones become their box", {{10, 10, 30, 30}, {30, 20, 30, 30}}, {{10, 10, 50, 40}}},
        {"touching ones too", {{10, 10, 20, 20}, {30, 10, 20, 20}}, {{10, 10, 40, 20}}},
        {"a box merged from two reaches a third",
         {{0, 0, 20, 20}, {90, 0, 20, 10}, {15, 15, 85, 3}},
         {{0, 0, 110, 20}}},
        {"past three quarters of the window, one box",
         {{0, 0, 290, 451}, {300, 0, 200, 451}},
         {{0, 0, 500, 451}}},
    };
    for (const Case& c : cases) {
        const Rects result = disjointRectangles(c.given, kWindow);
        EXPECT_EQ(describe(result), describe(c.expected)) << c.what;
        expectDrawable(c.given, result);
    }
}

// A busy dome: more small, scattered squares than the cap, and a merge that reaches a rectangle
// kept apart before.
TEST(DisjointRectangles, ManyScatteredSquaresAreMergedDownToTheCap) {
    Rects squares;
    for (int row = 0; row < 5; ++row) {
        for (int column = 0; column < 8; ++column) {
            // Columns are 75 apart and squares at most 12 wide, rows 90 apart and squares at most
            // 15 tall, so none of the 40 meet at first.
            squares.emplace_back(column * 75 + (row % 2) * 30, row * 90, 8 + row, 8 + column);
        }
    }
    const Rects result = disjointRectangles(squares, kWindow);
    EXPECT_EQ(result.size(), kMostRectangles) << describe(result);
    expectDrawable(squares, result);
}

} // namespace
