// How a drawn frame reaches the screen. Where the display copies part of the back buffer to the
// front (GLX_MESA_copy_sub_buffer), a frame that changes only part of the window is drawn in that
// part alone and only that part is copied, so that a still speaker costs nothing and a walk a few
// squares a frame; the back buffer then always holds the whole frame shown, since nothing swaps
// it. Elsewhere every frame is drawn whole and swapped.
#pragma once

#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/RenderWindow.hpp>

#include <string_view>
#include <vector>

class FramePresenter {
public:
    // Looks at what the window's display offers; again whenever the window is made anew, which
    // gives it another context.
    void attach(sf::RenderWindow& window);

    // Whether the display can show part of a frame at all.
    bool partial() const { return fCopySubBuffer != nullptr; }
    // Whether the next frame may be drawn in part: the back buffer holds the last frame shown, at
    // the window's present size.
    bool canDrawInPart(const sf::RenderWindow& window) const {
        return partial() && fBackHoldsFrame && window.getSize() == fShownSize;
    }

    // Until the frame is shown, drawing reaches only `area` (window pixels, y downwards).
    void clip(sf::RenderWindow& window, sf::IntRect area);
    // Shows `areas` of the frame drawn (the whole window for a whole frame), one copy each, and
    // lifts the clip. A frame of a new size, or one drawn while the size is still changing
    // (`sizeHolds` false: a drag), is swapped instead, which gives the buffers the window's size;
    // the back buffer then holds nothing known, and the next frame is drawn whole.
    void present(sf::RenderWindow& window, const std::vector<sf::IntRect>& areas, bool sizeHolds);

    // In the words of the frame statistics.
    std::string_view pathName() const;

private:
    // The display's glXCopySubBufferMESA, or none; typed where X's types are known.
    void (*fCopySubBuffer)() = nullptr;
    bool fClipped = false;
    bool fBackHoldsFrame = false;
    sf::Vector2u fShownSize;
};
