// The part of the window a new scene changes: the squares of the speakers whose mark, hold ring or
// over ring differ from those shown, each as large as the largest of those pictures, gathered into
// one rectangle; or the whole window where text changed, which may stand anywhere.
#pragma once

#include "dome/MeterPlacement.h"
#include "reading/DomeScene.h"

#include <SFML/Graphics/Rect.hpp>

struct FrameDamage {
    bool whole = false;
    sf::IntRect area; // in window pixels, inside the window; empty: nothing changed
};

// `sceneArea` is where the scene is drawn in a window of `windowSize` (DomeWindow::areaFor).
FrameDamage frameDamage(const DomeScene& shown, const DomeScene& next, const MeterPlacement& placement,
                        sf::IntRect sceneArea, sf::Vector2u windowSize);
