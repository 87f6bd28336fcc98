// A dome's loudspeakers as its spatialiser's layout file lists them.
#pragma once

#include <string>
#include <vector>

struct Speaker {
    double azimuth = 0.0;   // degrees, 0 to the front, positive to the left (counter-clockwise from above)
    double elevation = 0.0; // degrees, 90 the zenith, negative below ear level
    int channel = 0;        // 1-based, as the file numbers it: input channel - 1 is the meter's input
    bool imaginary = false; // a point the decoder needs that plays nothing: never drawn
};

struct SpeakerLayout {
    std::string name;
    std::vector<Speaker> speakers; // in the file's order, imaginary ones included
};
