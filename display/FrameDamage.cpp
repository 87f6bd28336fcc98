#include "display/FrameDamage.h"

#include "dome/LevelBands.h"
#include "dome/MeterLayout.h"

#include <algorithm>
#include <cmath>

namespace {

// Half the side of the largest picture drawn on a speaker (the loudest band's mark and its hold
// ring), in scene pixels.
constexpr float kLargestHalf = 64.0f;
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

} // namespace

FrameDamage frameDamage(const DomeScene& shown, const DomeScene& next, const MeterPlacement& placement,
                        sf::IntRect sceneArea, sf::Vector2u windowSize) {
    if (overlayDiffers(shown, next)) {
        return {true, {0, 0, static_cast<int>(windowSize.x), static_cast<int>(windowSize.y)}};
    }
    const float scale = static_cast<float>(sceneArea.width) / static_cast<float>(kWindowWidth);
    const int margin =
        sceneArea.width == kWindowWidth && sceneArea.height == kWindowHeight ? 0 : kSmoothingMargin;
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    bool any = false;
    for (std::size_t n = 0; n < MeterPlacement::kInputs; ++n) {
        if (!placement[n] || (shown.bands[n] == next.bands[n] && shown.held[n] == next.held[n] &&
                              shown.over[n] == next.over[n])) {
            continue;
        }
        const MeterPosition at = placement[n]->at;
        const float l = at.x - kLargestHalf;
        const float t = at.y - kLargestHalf;
        const float r = at.x + kLargestHalf;
        const float b = at.y + kLargestHalf;
        left = any ? std::min(left, l) : l;
        top = any ? std::min(top, t) : t;
        right = any ? std::max(right, r) : r;
        bottom = any ? std::max(bottom, b) : b;
        any = true;
    }
    if (!any) {
        return {};
    }
    // Whole window pixels that hold every scene pixel touched, clipped to the scene's area, which
    // is all a scene's picture is drawn in.
    const int x0 =
        std::max(sceneArea.left, static_cast<int>(std::floor(sceneArea.left + left * scale)) - margin);
    const int y0 =
        std::max(sceneArea.top, static_cast<int>(std::floor(sceneArea.top + top * scale)) - margin);
    const int x1 = std::min(sceneArea.left + sceneArea.width,
                            static_cast<int>(std::ceil(sceneArea.left + right * scale)) + margin);
    const int y1 = std::min(sceneArea.top + sceneArea.height,
                            static_cast<int>(std::ceil(sceneArea.top + bottom * scale)) + margin);
    if (x1 <= x0 || y1 <= y0) {
        return {};
    }
    return {false, {x0, y0, x1 - x0, y1 - y0}};
}
