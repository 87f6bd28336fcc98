/*
 * Draws text from fixed-size character cells, blending one canvas pixel for each '#'. The
 * constructor checks every glyph's cell count up front, which lets draw index the cells without a
 * bounds check. The glyphs are held as a span, not copied, so the array behind them must outlive
 * the font.
 */
#include "painting/BitmapFont.h"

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

int BitmapFont::textWidth(std::string_view text) const {
    // The gap after the last glyph is not counted: three glyphs 3 wide give 3 * 4 - 1 = 11.
    return text.empty() ? 0 : static_cast<int>(text.size()) * (fWidth + 1) - 1;
}

const Glyph& BitmapFont::glyph(char character) const {
    for (const Glyph& g : fGlyphs) {
        if (g.character == character) {
            return g;
        }
    }
    throw std::invalid_argument(std::string("no glyph for '") + character + "'");
}

void BitmapFont::draw(Canvas& canvas, int x, int y, std::string_view text, Colour c) const {
    for (char character : text) {
        const Glyph& g = glyph(character);
        for (int row = 0; row < fHeight; ++row) {
            for (int column = 0; column < fWidth; ++column) {
                if (g.cells[static_cast<std::size_t>(row * fWidth + column)] == '#') {
                    canvas.blend(x + column, y + row, c, 1.0f);
                }
            }
        }
        x += fWidth + 1;
    }
}
