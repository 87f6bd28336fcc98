// Where the speakers sit in the background picture, as the web page draws them.
#pragma once

#include <string>
#include <vector>

struct ViewSpeaker {
    int channel;       // the input whose level it shows
    std::string label; // shown above its mark and in its readout
    float x;           // in the background picture's pixels, y downwards
    float y;
};

struct ViewLayout {
    int width = 0; // the background picture's size in pixels
    int height = 0;
    std::vector<ViewSpeaker> speakers; // inputs without a speaker have none
    // The background and the numbers' overlay as PNG files, for a plan painted at start; empty:
    // the built-in dome's, built into the program.
    std::string backgroundPng;
    std::string labelsPng;
};
