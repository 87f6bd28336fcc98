/*
 * Draws text from glyphs given as grids of characters, in which '#' is a lit cell and anything
 * else is left alone. The constructor checks that every grid has width * height cells, and draw
 * relies on this when it indexes them row by row. One blank column separates neighbouring glyphs;
 * textWidth and draw both count it, so they have to change together.
 */
#include "tools/make_images/BitmapFont.h"

#include <stdexcept>
#include <string>

BitmapFont::BitmapFont(int width, int height, std::span<const Glyph> glyphs)
    : fWidth(width), fHeight(height), fGlyphs(glyphs) {
    for (const Glyph& g : fGlyphs) {
        if (g.cells.size() != static_cast<std::size_t>(width * height)) {
            throw std::invalid_argument(std::string("glyph '") + g.character + "' has the wrong size");
        }
    }
}

int BitmapFont::textWidth(std::string_view text, int scale) const {
    if (text.empty()) {
        return 0;
    }
    const int glyphs = static_cast<int>(text.size());
    // The gap after the last glyph is not counted: three glyphs 5 wide at scale 2 give (3 * 6 - 1)
    // * 2 = 34.
    return (glyphs * (fWidth + 1) - 1) * scale;
}

const Glyph& BitmapFont::glyph(char character) const {
    for (const Glyph& g : fGlyphs) {
        if (g.character == character) {
            return g;
        }
    }
    throw std::invalid_argument(std::string("no glyph for '") + character + "'");
}

void BitmapFont::draw(Canvas& canvas, int x, int y, std::string_view text, Colour c, int scale) const {
    for (char character : text) {
        // Throws for a character the font lacks, after the ones before it have been painted.
        const Glyph& g = glyph(character);
        for (int row = 0; row < fHeight; ++row) {
            for (int column = 0; column < fWidth; ++column) {
                if (g.cells[static_cast<std::size_t>(row * fWidth + column)] != '#') {
                    continue;
                }
                for (int sy = 0; sy < scale; ++sy) {
                    for (int sx = 0; sx < scale; ++sx) {
                        canvas.blend(x + column * scale + sx, y + row * scale + sy, c, 1.0f);
                    }
                }
            }
        }
        x += (fWidth + 1) * scale;
    }
}
