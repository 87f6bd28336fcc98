// The two pixel fonts of the pictures: tiny digits for channel numbers, a larger face for titles.
#pragma once

#include "painting/BitmapFont.h"

// 3x5 digits, '-', '<' and '>'.
const BitmapFont& tinyFont();
// 5x9 (two rows of descender) with the letters the pictures use, digits, '-' and ' '.
const BitmapFont& titleFont();
