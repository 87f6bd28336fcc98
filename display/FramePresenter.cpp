#include "display/FramePresenter.h"

#include <SFML/OpenGL.hpp>
// After SFML: Xlib's macros (None, ...) would clash with its names.
#include <GL/glx.h>

#include <string_view>

namespace {

using CopySubBuffer = void (*)(Display*, GLXDrawable, int x, int y, int width, int height);

// An extension string holds names separated by spaces; one name may begin another.
bool hasExtension(std::string_view extensions, std::string_view name) {
    for (std::size_t at = extensions.find(name); at != std::string_view::npos;
         at = extensions.find(name, at + 1)) {
        const std::size_t end = at + name.size();
        if ((at == 0 || extensions[at - 1] == ' ') && (end == extensions.size() || extensions[end] == ' ')) {
            return true;
        }
    }
    return false;
}

// GL counts rows from the bottom.
int rowsFromBottom(const sf::RenderWindow& window, sf::IntRect area) {
    return static_cast<int>(window.getSize().y) - area.top - area.height;
}

} // namespace

void FramePresenter::attach(sf::RenderWindow& window) {
    fCopySubBuffer = nullptr;
    fClipped = false;
    fBackHoldsFrame = false;
    if (!window.setActive(true)) {
        return;
    }
    Display* display = glXGetCurrentDisplay();
    if (!display || glXGetCurrentDrawable() == 0) {
        return;
    }
    const char* extensions = glXQueryExtensionsString(display, DefaultScreen(display));
    if (extensions && hasExtension(extensions, "GLX_MESA_copy_sub_buffer")) {
        fCopySubBuffer = glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glXCopySubBufferMESA"));
    }
}

void FramePresenter::clip(sf::RenderWindow& window, sf::IntRect area) {
    if (!partial() || !window.setActive(true)) {
        return;
    }
    glEnable(GL_SCISSOR_TEST);
    glScissor(area.left, rowsFromBottom(window, area), area.width, area.height);
    fClipped = true;
}

// The window's size as the X server has it now, which the renderer's buffers follow at each frame
// and the window's events report only later: a copy must never reach outside those buffers.
static sf::Vector2u serverSize(Display* display, GLXDrawable drawable) {
    ::Window root = 0;
    int x = 0;
    int y = 0;
    unsigned width = 0;
    unsigned height = 0;
    unsigned border = 0;
    unsigned depth = 0;
    if (!XGetGeometry(display, drawable, &root, &x, &y, &width, &height, &border, &depth)) {
        return {};
    }
    return {width, height};
}

void FramePresenter::present(sf::RenderWindow& window, const std::vector<sf::IntRect>& areas,
                             bool sizeHolds) {
    if (!partial() || !window.setActive(true)) {
        window.display();
        return;
    }
    if (fClipped) {
        glDisable(GL_SCISSOR_TEST);
        fClipped = false;
    }
    if (!sizeHolds || window.getSize() != fShownSize ||
        serverSize(glXGetCurrentDisplay(), glXGetCurrentDrawable()) != window.getSize()) {
        window.display();
        fShownSize = window.getSize();
        fBackHoldsFrame = false;
        return;
    }
    // Whatever was drawn in part was drawn over the last frame shown, whole.
    const sf::IntRect everything(0, 0, static_cast<int>(fShownSize.x), static_cast<int>(fShownSize.y));
    fBackHoldsFrame = fBackHoldsFrame || (areas.size() == 1 && areas.front() == everything);
    // The first copy flushes what was drawn, as a swap would.
    const auto copy = reinterpret_cast<CopySubBuffer>(fCopySubBuffer);
    for (const sf::IntRect& area : areas) {
        copy(glXGetCurrentDisplay(), glXGetCurrentDrawable(), area.left, rowsFromBottom(window, area),
             area.width, area.height);
    }
}

std::string_view FramePresenter::pathName() const {
    return partial() ? "changed rectangles, copied to the screen (GLX_MESA_copy_sub_buffer)"
                     : "whole frames, swapped (the display copies no part of a frame)";
}
