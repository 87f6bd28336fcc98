/*
 * Owns the SFML window and the mapping between scene and window pixels. Construction and every
 * switch of full screen go through create, which makes the window anew, and fit then sets a view
 * of the fixed scene size on the area areaFor computes. handle repeats that fit on a resize event,
 * so such events must be passed to it for the view and sceneArea to stay true.
 */
#include "display/DomeWindow.h"

#include "dome/MeterLayout.h"

#include <algorithm>
#include <cmath>

DomeWindow::DomeWindow(sf::Vector2u size, bool fullscreen, const std::string& title)
    : fTitle(title), fWindowedSize(size), fFullscreen(fullscreen) {
    create();
}

void DomeWindow::create() {
    if (fFullscreen) {
        fWindow.create(sf::VideoMode::getDesktopMode(), fTitle, sf::Style::Fullscreen, sf::ContextSettings());
    } else {
        fWindow.create(sf::VideoMode(fWindowedSize.x, fWindowedSize.y, 32), fTitle, sf::Style::Default,
                       sf::ContextSettings());
        placeOnScreen();
    }
    // The loop paces itself (FramePacer) and draws only what changed: vertical sync does nothing
    // on many displays (virtual ones, remote X), and SFML advises against using it together with
    // a pace of one's own.
    fWindow.setVerticalSyncEnabled(false);
    fit();
}

void DomeWindow::placeOnScreen() {
    // Without a window manager to place it, a large window would start partly below the screen.
    const sf::VideoMode screen = sf::VideoMode::getDesktopMode();
    const sf::Vector2i at = fWindow.getPosition();
    const auto within = [](int position, unsigned size, unsigned screenSize) {
        // A 900 high window at 300 on a 1080 high screen would end at 1200, so it moves to 90; one
        // larger than the screen starts at 0.
        return position >= 0 && position + static_cast<int>(size) <= static_cast<int>(screenSize)
                   ? position
                   : std::max(0, (static_cast<int>(screenSize) - static_cast<int>(size)) / 2);
    };
    fWindow.setPosition(
        {within(at.x, fWindowedSize.x, screen.width), within(at.y, fWindowedSize.y, screen.height)});
}

void DomeWindow::setTitle(const std::string& title) {
    fTitle = title;
    fWindow.setTitle(title);
}

sf::IntRect DomeWindow::areaFor(sf::Vector2u size) {
    // The tighter side sets the scale: a window twice kWindowWidth wide but just kWindowHeight
    // high gives 1, with half a scene width free on each side. Both sides must be at least 1, or
    // the clamps below get crossed bounds.
    const float scale =
        std::min(static_cast<float>(size.x) / kWindowWidth, static_cast<float>(size.y) / kWindowHeight);
    const int width =
        std::clamp(static_cast<int>(std::lround(kWindowWidth * scale)), 1, static_cast<int>(size.x));
    const int height =
        std::clamp(static_cast<int>(std::lround(kWindowHeight * scale)), 1, static_cast<int>(size.y));
    return {(static_cast<int>(size.x) - width) / 2, (static_cast<int>(size.y) - height) / 2, width, height};
}

void DomeWindow::fit() {
    const sf::Vector2u size = fWindow.getSize();
    // A window without area keeps its last view, since the viewport below divides by both sides.
    if (size.x == 0 || size.y == 0) {
        return;
    }
    const sf::IntRect area = areaFor(size);
    sf::View view(sf::FloatRect(0.0f, 0.0f, kWindowWidth, kWindowHeight));
    const float w = static_cast<float>(size.x);
    const float h = static_cast<float>(size.y);
    view.setViewport(sf::FloatRect(static_cast<float>(area.left) / w, static_cast<float>(area.top) / h,
                                   static_cast<float>(area.width) / w, static_cast<float>(area.height) / h));
    fWindow.setView(view);
    fArea = area;
}

bool DomeWindow::handle(const sf::Event& event) {
    if (event.type != sf::Event::Resized) {
        return false;
    }
    // The full screen's size is not kept, so that leaving it restores the last windowed size.
    if (!fFullscreen) {
        fWindowedSize = {event.size.width, event.size.height};
    }
    fit();
    return true;
}

void DomeWindow::toggleFullscreen() {
    fFullscreen = !fFullscreen;
    create();
}

void DomeWindow::leaveFullscreen() {
    if (fFullscreen) {
        toggleFullscreen();
    }
}
