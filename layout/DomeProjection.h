// Where a layout's speakers fall on a plan of the dome seen from above: the zenith at the centre, a
// speaker's distance from it proportional to 90 degrees minus its elevation (equidistant), the front
// up and positive azimuths to the left.
#pragma once

#include "layout/SpeakerLayout.h"

#include <vector>

struct PlanPoint {
    float x;
    float y;
};

class DomeProjection {
public:
    // Fits the layout into a width x height picture with the zenith at its middle: the lowest real
    // speaker, and at least the ear-level ring, end `margin` pixels inside the shorter side.
    DomeProjection(const SpeakerLayout& layout, int width, int height, float margin);

    PlanPoint centre() const { return {fCentreX, fCentreY}; }
    float radiusOf(double elevation) const;
    // Rounded to whole pixels, where a mark of 2d x 2d drawn at (x - d, y - d) is sharp.
    PlanPoint project(const Speaker& speaker) const;

private:
    float fCentreX;
    float fCentreY;
    float fPixelsPerDegree;
};

// The elevations of the plan's rings, highest first: those of the real speakers, one ring for
// elevations within a degree of each other, the zenith left out (it is a point), ear level always in.
std::vector<double> ringElevations(const SpeakerLayout& layout);
