// The pictures drawn over the marks: the speakers' numbers, and the ring of a speaker that went over.
#pragma once

#include "dome/LevelBands.h"

// The speakers' symbols and numbers on transparency, as large as the window and drawn at (0, 0)
// after the marks; without the file the numbers show only where no mark covers the background.
inline constexpr const char* kSpeakerLabelsPicture = "./images/labels.png";

// The over ring: drawn like a mark, centred on the speaker, above every mark and hold ring, from
// the moment the speaker's level reached the over threshold until it is reset.
inline constexpr BandPicture kOverRingPicture = {"./images/over.png", 14};
