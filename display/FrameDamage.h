// The parts of the window a new scene changes: around each speaker whose mark, hold ring or over
// ring differ from those shown, the square its old and new pictures cover, grown to whole tiles
// of the renderer and merged into a few disjoint rectangles; or the whole window where text
// changed, which may stand anywhere.
#pragma once

#include "dome/MeterPlacement.h"
#include "reading/DomeScene.h"

#include <SFML/Graphics/Rect.hpp>

#include <vector>

struct FrameDamage {
    bool whole = false;
    // In window pixels, inside the window, no two overlapping or touching; none: nothing changed.
    std::vector<sf::IntRect> areas;
};

// `sceneArea` is where the scene is drawn in a window of `windowSize` (DomeWindow::areaFor).
FrameDamage frameDamage(const DomeScene& shown, const DomeScene& next, const MeterPlacement& placement,
                        sf::IntRect sceneArea, sf::Vector2u windowSize);
