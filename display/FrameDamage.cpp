#include "display/FrameDamage.h"

#include "display/DisjointRectangles.h"
#include "dome/LevelBands.h"
#include "dome/MeterLayout.h"
#include "dome/OverlayPictures.h"

#include <algorithm>
#include <cmath>

namespace {

// A scaled scene's pictures are smoothed, which reaches a pixel beyond their edge.
constexpr int kSmoothingMargin = 2;

// Text and the panels over the plan may reach anywhere in the window: a change to anything but the
// marks and rings is drawn whole.
bool overlayDiffers(DomeScene a, DomeScene b) {
    a.bands = b.bands = {};
    a.held = b.held = {};
    a.over = b.over = {};
    return !(a == b);
}

// Half the side of the square a speaker's pictures cover in `scene`, in scene pixels: every
// picture is centred on the speaker, its offset from the corner half its side.
int coveredHalf(const DomeScene& scene, std::size_t n) {
    int half = 0;
    if (const int band = scene.bands[n]; band >= 1 && band <= static_cast<int>(kBandPictures.size())) {
        half = kBandPictures[band - 1].offset;
    }
    if (const int ring = scene.held[n]; ring >= 2 && ring - 2 < static_cast<int>(kHoldRingPictures.size())) {
        half = std::max(half, kHoldRingPictures[ring - 2].offset);
    }
    if (scene.over[n]) {
        half = std::max(half, kOverRingPicture.offset);
    }
    return half;
}

// Software renderers (llvmpipe, on virtual displays and machines without a GPU) fill the window in
// tiles of 64 x 64 pixels counted from its top-left corner, and copy a tile a picture covers
// whole row by row; a tile the clip cuts is shaded pixel by pixel instead, at several times the
// cost. So each square grows to whole tiles (within the scene's area); elsewhere that is a few
// pixels more to draw.
constexpr int kTile = 64;

sf::IntRect onTiles(sf::IntRect r, sf::IntRect sceneArea) {
    const int x0 = std::max(sceneArea.left, r.left / kTile * kTile);
    const int y0 = std::max(sceneArea.top, r.top / kTile * kTile);
    const int x1 = std::min(sceneArea.left + sceneArea.width, (r.left + r.width + kTile - 1) / kTile * kTile);
    const int y1 = std::min(sceneArea.top + sceneArea.height, (r.top + r.height + kTile - 1) / kTile * kTile);
    return {x0, y0, x1 - x0, y1 - y0};
}

} // namespace

FrameDamage frameDamage(const DomeScene& shown, const DomeScene& next, const MeterPlacement& placement,
                        sf::IntRect sceneArea, sf::Vector2u windowSize) {
    if (overlayDiffers(shown, next)) {
        return {true, {{0, 0, static_cast<int>(windowSize.x), static_cast<int>(windowSize.y)}}};
    }
    const float scale = static_cast<float>(sceneArea.width) / static_cast<float>(kWindowWidth);
    const int margin =
        sceneArea.width == kWindowWidth && sceneArea.height == kWindowHeight ? 0 : kSmoothingMargin;
    std::vector<sf::IntRect> squares;
    for (std::size_t n = 0; n < MeterPlacement::kInputs; ++n) {
        if (!placement[n] || (shown.bands[n] == next.bands[n] && shown.held[n] == next.held[n] &&
                              shown.over[n] == next.over[n])) {
            continue;
        }
        const MeterPosition at = placement[n]->at;
        // Both centred on the speaker: the larger of the old and the new square holds both.
        const float half = static_cast<float>(std::max(coveredHalf(shown, n), coveredHalf(next, n)));
        // Whole window pixels that hold every scene pixel touched, clipped to the scene's area,
        // which is all a scene's picture is drawn in.
        const int x0 = std::max(
            sceneArea.left, static_cast<int>(std::floor(sceneArea.left + (at.x - half) * scale)) - margin);
        const int y0 = std::max(sceneArea.top,
                                static_cast<int>(std::floor(sceneArea.top + (at.y - half) * scale)) - margin);
        const int x1 = std::min(sceneArea.left + sceneArea.width,
                                static_cast<int>(std::ceil(sceneArea.left + (at.x + half) * scale)) + margin);
        const int y1 = std::min(sceneArea.top + sceneArea.height,
                                static_cast<int>(std::ceil(sceneArea.top + (at.y + half) * scale)) + margin);
        if (x1 > x0 && y1 > y0) {
            squares.push_back(onTiles({x0, y0, x1 - x0, y1 - y0}, sceneArea));
        }
    }
    return {false, disjointRectangles(std::move(squares), sceneArea)};
}
