// Paints the note the window shows while no audio runs: "no JACK server" on a dark plate.
// Its file and place in the window are the display's (kNoServerNote).
#pragma once

#include "painting/Canvas.h"

Canvas makeNoServerNote();
