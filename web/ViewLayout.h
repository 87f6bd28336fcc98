// Where the speakers sit in the background picture, as the web page draws them.
#pragma once

#include <string>
#include <vector>

struct ViewSpeaker {
    std::string label; // shown above its mark and in its readout
    float x;           // in the background picture's pixels, y downwards
    float y;
};

struct ViewLayout {
    int width = 0; // the background picture's size in pixels
    int height = 0;
    std::vector<ViewSpeaker> speakers; // entry N is input channel N's speaker
};
