// How a drawn frame reaches the screen when only some rectangles of it changed: the cheapest way
// the display offers, and the whole frame where it offers none.
#pragma once

#include <string_view>

enum class PresentPath {
    wholeFrame,    // swap the whole back buffer: every pixel copied, the only way everywhere
    copySubBuffer, // copy only the changed rectangles from the back to the front buffer
    bufferAge,     // swap, after redrawing what changed in the back buffer since it was last shown
};

// Which of the partial ways a display offers, from its GLX extension string; the whole frame is
// always there.
struct PresentChoice {
    bool copySubBuffer = false;
    bool bufferAge = false;
};
PresentChoice presentChoiceOf(std::string_view extensions);

// What the path does, in the words a person reading a log understands.
std::string_view presentPathName(PresentPath path);
