#include "display/DisjointRectangles.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

sf::IntRect boundingBox(const sf::IntRect& a, const sf::IntRect& b) {
    const int left = std::min(a.left, b.left);
    const int top = std::min(a.top, b.top);
    const int right = std::max(a.left + a.width, b.left + b.width);
    const int bottom = std::max(a.top + a.height, b.top + b.height);
    return {left, top, right - left, bottom - top};
}

// Rectangles that merely touch are merged too: two passes over adjoining squares cost more than
// one over their box.
bool overlapOrTouch(const sf::IntRect& a, const sf::IntRect& b) {
    return a.left <= b.left + b.width && b.left <= a.left + a.width && a.top <= b.top + b.height &&
           b.top <= a.top + a.height;
}

std::int64_t area(const sf::IntRect& r) {
    return static_cast<std::int64_t>(r.width) * r.height;
}

// Merges every pair that overlaps or touches, until none does: a merged box may reach one it
// did not before.
void mergeMeeting(std::vector<sf::IntRect>& rectangles) {
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < rectangles.size(); ++i) {
            for (std::size_t j = i + 1; j < rectangles.size(); ++j) {
                if (overlapOrTouch(rectangles[i], rectangles[j])) {
                    rectangles[i] = boundingBox(rectangles[i], rectangles[j]);
                    rectangles.erase(rectangles.begin() + static_cast<std::ptrdiff_t>(j));
                    merged = true;
                    j = i; // rectangles[i] grew: look at every other one again
                }
            }
        }
    }
}

// Merges the pair whose box adds the least area to theirs.
void mergeCheapestPair(std::vector<sf::IntRect>& rectangles) {
    std::size_t bestI = 0;
    std::size_t bestJ = 1;
    std::int64_t bestGrowth = std::numeric_limits<std::int64_t>::max();
    for (std::size_t i = 0; i < rectangles.size(); ++i) {
        for (std::size_t j = i + 1; j < rectangles.size(); ++j) {
            const std::int64_t growth =
                area(boundingBox(rectangles[i], rectangles[j])) - area(rectangles[i]) - area(rectangles[j]);
            if (growth < bestGrowth) {
                bestGrowth = growth;
                bestI = i;
                bestJ = j;
            }
        }
    }
    rectangles[bestI] = boundingBox(rectangles[bestI], rectangles[bestJ]);
    rectangles.erase(rectangles.begin() + static_cast<std::ptrdiff_t>(bestJ));
}

} // namespace

std::vector<sf::IntRect> disjointRectangles(std::vector<sf::IntRect> rectangles, sf::IntRect within) {
    std::erase_if(rectangles, [](const sf::IntRect& r) { return r.width <= 0 || r.height <= 0; });
    mergeMeeting(rectangles);
    while (rectangles.size() > kMostRectangles) {
        mergeCheapestPair(rectangles);
        mergeMeeting(rectangles);
    }
    std::int64_t covered = 0;
    for (const sf::IntRect& r : rectangles) {
        covered += area(r);
    }
    if (rectangles.size() > 1 && covered * 4 > area(within) * 3) {
        sf::IntRect all = rectangles.front();
        for (const sf::IntRect& r : rectangles) {
            all = boundingBox(all, r);
        }
        rectangles.assign(1, all);
    }
    return rectangles;
}
