// Looks at a top-level X window by its title as a person would: its size, its pixels, closing it.
#pragma once

#include <SFML/Graphics/Image.hpp>

#include <X11/Xlib.h>

#include <optional>
#include <string>

class WindowProbe {
public:
    // Connects to $DISPLAY; check connected() before anything else.
    WindowProbe();
    ~WindowProbe();
    WindowProbe(const WindowProbe&) = delete;
    WindowProbe& operator=(const WindowProbe&) = delete;

    bool connected() const { return fDisplay != nullptr; }

    // The first mapped window whose title is exactly `title`, waiting up to timeoutMs for it.
    std::optional<Window> find(const std::string& title, int timeoutMs = 0);

    std::string title(Window window);
    bool size(Window window, int& width, int& height);

    // The window's pixels as they are on the screen now (opaque RGBA).
    std::optional<sf::Image> capture(Window window);

    // The window manager's close request (WM_DELETE_WINDOW), as a title bar's close button sends.
    bool requestClose(Window window);

private:
    std::optional<Window> search(Window parent, const std::string& title);
    Display* fDisplay;
};
