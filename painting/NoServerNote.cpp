/*
 * Paints a fixed-size strip with one line of text, as wide as the text in the title font plus
 * padding, and returns it for others to place.
 */
#include "painting/NoServerNote.h"

#include "painting/Fonts.h"

namespace {

constexpr const char* kText = "no JACK server";
constexpr int kPadX = 8;
constexpr int kHeight = 19;
constexpr Colour kPlate = rgb(10, 14, 22);
constexpr Colour kEdge = rgb(240, 208, 64, 0.8f);
constexpr Colour kInk = rgb(240, 208, 64);

} // namespace

Canvas makeNoServerNote() {
    const BitmapFont& font = titleFont();
    const int width = font.textWidth(kText) + 2 * kPadX;
    Canvas note(width, kHeight, withAlpha(kPlate, 0.0f));
    note.fillRoundedRect(0.5f, 0.5f, static_cast<float>(width) - 1.0f, kHeight - 1.0f, 3.0f, kEdge);
    // The plate lies one pixel inside the edge shape on every side and covers its middle, which
    // leaves the edge visible as a thin border.
    note.fillRoundedRect(1.5f, 1.5f, static_cast<float>(width) - 3.0f, kHeight - 3.0f, 2.0f, kPlate);
    font.draw(note, kPadX, (kHeight - font.height()) / 2 + 1, kText, kInk);
    return note;
}
