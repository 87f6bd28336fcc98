/*
 * Copies the GL framebuffer into memory before and after a whole redraw and compares the two
 * copies byte for byte, keeping totals that the destructor prints.
 */
#include "display/FrameCheck.h"

#include <SFML/OpenGL.hpp>

#include <cstdio>
#include <cstdlib>

namespace {

void readBack(const sf::RenderWindow& window, std::vector<unsigned char>& pixels) {
    const sf::Vector2u size = window.getSize();
    pixels.resize(static_cast<std::size_t>(size.x) * size.y * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, static_cast<GLsizei>(size.x), static_cast<GLsizei>(size.y), GL_RGBA, GL_UNSIGNED_BYTE,
                 pixels.data());
}

} // namespace

FrameCheck::FrameCheck() : fEnabled(std::getenv("DOMEGAUGE_CHECK_FRAMES") != nullptr) {}

FrameCheck::~FrameCheck() {
    if (fEnabled) {
        std::fprintf(stderr, "frames checked: %ld, differing from a whole frame: %ld\n", fChecked,
                     fDiffering);
    }
}

void FrameCheck::compare(sf::RenderWindow& window, const std::function<void()>& drawWhole) {
    if (!fEnabled || !window.setActive(true)) {
        return;
    }
    readBack(window, fPartial);
    // Left on, the scissor would confine the whole redraw to the same part, and stale pixels
    // outside it would compare equal.
    glDisable(GL_SCISSOR_TEST);
    drawWhole();
    readBack(window, fWhole);
    ++fChecked;
    fDiffering += fPartial == fWhole ? 0 : 1;
}
