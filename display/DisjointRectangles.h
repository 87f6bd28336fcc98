// A short list of rectangles that covers the given ones and in which no two overlap or touch: each
// is drawn from the background up, so a pixel in two of them would be drawn, and blended, twice.
#pragma once

#include <SFML/Graphics/Rect.hpp>

#include <cstddef>
#include <vector>

// At most this many: each costs a pass over the scene and a copy to the screen.
inline constexpr std::size_t kMostRectangles = 16;

// Merges `rectangles` (non-empty ones; empty ones are dropped) until they are disjoint and no
// more than kMostRectangles, merging first the pair whose bounding box adds the least area. When
// they then cover more than three quarters of `within`, the result is their one bounding box:
// several passes would then cost more than one over nearly all of it.
std::vector<sf::IntRect> disjointRectangles(std::vector<sf::IntRect> rectangles, sf::IntRect within);
