#include "painting/LabelPlacement.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

namespace {

// Pixels shared by two boxes, each grown by one pixel of breathing room.
int overlap(const LabelBox& a, const LabelBox& b) {
    const int w = std::min(a.left + a.width, b.left + b.width) - std::max(a.left, b.left) + 2;
    const int h = std::min(a.top + a.height, b.top + b.height) - std::max(a.top, b.top) + 2;
    return std::max(w, 0) * std::max(h, 0);
}

// Pixels of the box closer than `radius` to the point, counted at pixel centres.
int overlap(const LabelBox& box, MeterPosition p, float radius) {
    int covered = 0;
    for (int y = box.top; y < box.top + box.height; ++y) {
        for (int x = box.left; x < box.left + box.width; ++x) {
            const float dx = static_cast<float>(x) + 0.5f - p.x;
            const float dy = static_cast<float>(y) + 0.5f - p.y;
            covered += std::hypot(dx, dy) < radius ? 1 : 0;
        }
    }
    return covered;
}

// Puts the places on the side away from `centre` first and, for when those are all taken, adds the
// three best of them moved further out step by step: in a cluster round the centre a number then
// stands beyond its own speaker rather than between two.
void addOutwardPlaces(std::vector<LabelBox>& candidates, MeterPosition at, MeterPosition centre) {
    const float outX = at.x - centre.x;
    const float outY = at.y - centre.y;
    const float length = std::hypot(outX, outY);
    if (length < 1.0f) {
        return;
    }
    auto outwards = [&](const LabelBox& c) {
        return (static_cast<float>(c.left) + static_cast<float>(c.width) / 2.0f - at.x) * outX +
               (static_cast<float>(c.top) + static_cast<float>(c.height) / 2.0f - at.y) * outY;
    };
    std::stable_sort(candidates.begin(), candidates.end(),
                     [&](const LabelBox& a, const LabelBox& b) { return outwards(a) > outwards(b); });
    const std::vector<LabelBox> nearest(candidates.begin(), candidates.begin() + 3);
    for (int step = 3; step <= 18; step += 3) {
        for (LabelBox c : nearest) {
            c.left += static_cast<int>(std::lround(static_cast<float>(step) * outX / length));
            c.top += static_cast<int>(std::lround(static_cast<float>(step) * outY / length));
            candidates.push_back(c);
        }
    }
}

} // namespace

std::vector<LabelBox> placeLabels(std::span<const LabelRequest> requests, std::span<const LabelBox> reserved,
                                  int boundsWidth, int boundsHeight, float clearance,
                                  std::optional<MeterPosition> awayFrom) {
    std::vector<LabelBox> placed;
    placed.reserve(requests.size());
    const int gap = static_cast<int>(std::ceil(clearance));
    for (const LabelRequest& r : requests) {
        const int x = static_cast<int>(std::lround(r.at.x));
        const int y = static_cast<int>(std::lround(r.at.y));
        const int w = r.width;
        const int h = r.height;
        // Right, left, below, above, then the four corners.
        std::vector<LabelBox> candidates = {
            {x + gap, y - h / 2, w, h},           {x - gap - w, y - h / 2, w, h},
            {x - w / 2, y + gap, w, h},           {x - w / 2, y - gap - h, w, h},
            {x + gap - 2, y + gap - 2, w, h},     {x + gap - 2, y - gap - h + 2, w, h},
            {x - gap - w + 2, y + gap - 2, w, h}, {x - gap - w + 2, y - gap - h + 2, w, h},
        };
        if (awayFrom) {
            addOutwardPlaces(candidates, r.at, *awayFrom);
        }
        LabelBox best = candidates[0];
        int bestCost = std::numeric_limits<int>::max();
        for (const LabelBox& c : candidates) {
            if (c.left < 1 || c.top < 1 || c.left + c.width > boundsWidth - 1 ||
                c.top + c.height > boundsHeight - 1) {
                continue;
            }
            int cost = 0;
            for (const LabelRequest& other : requests) {
                cost += overlap(c, other.at, clearance);
            }
            for (const LabelBox& other : reserved) {
                cost += overlap(c, other);
            }
            for (const LabelBox& other : placed) {
                cost += overlap(c, other);
            }
            if (cost < bestCost) {
                best = c;
                bestCost = cost;
            }
            if (cost == 0) {
                break;
            }
        }
        placed.push_back(best);
    }
    return placed;
}
