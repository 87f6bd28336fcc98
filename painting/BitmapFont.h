// A fixed-width pixel font drawn from glyph bitmaps, so the pictures need no font from the system.
#pragma once

#include "painting/Canvas.h"
#include "painting/Colour.h"

#include <span>
#include <string_view>

struct Glyph {
    char character;
    // width x height cells, row by row; '#' is ink, anything else is paper.
    std::string_view cells;
};

class BitmapFont {
public:
    BitmapFont(int width, int height, std::span<const Glyph> glyphs);

    int height() const { return fHeight; }
    // Width in pixels of `text`, with one pixel between glyphs.
    int textWidth(std::string_view text) const;
    // Draws `text` with its top-left corner at (x, y); throws std::invalid_argument for a character
    // the font lacks, so a typo in a label cannot pass as a blank.
    void draw(Canvas& canvas, int x, int y, std::string_view text, Colour c) const;

private:
    const Glyph& glyph(char character) const;

    int fWidth;
    int fHeight;
    std::span<const Glyph> fGlyphs;
};
