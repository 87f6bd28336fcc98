/*
 * Finds a viewable X window by its exact title and reads its size or pixels, or asks it to close,
 * all over one display connection that the object owns. find() repeats search(), which walks the
 * window tree down from the root, until a title matches or time runs out. The window it returns is
 * what the other methods take. It may vanish at any moment, so X errors are swallowed and failures
 * show in the return values.
 */
#include "WindowProbe.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

// A window that disappears between listing and asking must not end the prober.
int ignoreXErrors(Display*, XErrorEvent*) {
    // Xlib's default handler prints the error and exits the process. With this one the failed call
    // returns zero or null, which the callers test.
    return 0;
}

// Counts the zero bits below the mask's lowest set bit: 0xff0000 gives 16, 0x0000ff gives 0. The
// loop also tests the mask itself, so that an empty mask gives 0 instead of looping forever.
int channelShift(unsigned long mask) {
    int shift = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

// An X server started without -noreset restarts whenever its last client leaves, as happens
// between two tests, and refuses connections for that moment: try again for a while.
Display* openDisplay() {
    constexpr auto kPatience = std::chrono::seconds(2);
    const char* name = std::getenv("DISPLAY");
    // With no display named, waiting cannot help, so this fails at once rather than after two
    // seconds.
    if (!name || !*name) {
        return nullptr;
    }
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    Display* display = XOpenDisplay(nullptr);
    while (!display && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        display = XOpenDisplay(nullptr);
    }
    return display;
}

} // namespace

WindowProbe::WindowProbe() : fDisplay(openDisplay()) {
    // The handler belongs to the whole process, not to this connection.
    XSetErrorHandler(ignoreXErrors);
}

WindowProbe::~WindowProbe() {
    if (fDisplay) {
        XCloseDisplay(fDisplay);
    }
}

std::optional<Window> WindowProbe::find(const std::string& wanted, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // Looks once before testing the time, so a timeout of 0 still finds a window that is already
    // there.
    do {
        if (auto window = search(DefaultRootWindow(fDisplay), wanted)) {
            return window;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } while (std::chrono::steady_clock::now() < deadline);
    return std::nullopt;
}

// Depth first, through every level, because a window manager may put an application's window
// inside a frame of its own. `parent` itself is not compared.
std::optional<Window> WindowProbe::search(Window parent, const std::string& wanted) {
    Window root, parentOfParent, *children = nullptr;
    unsigned count = 0;
    // Fails when `parent` has gone in the meantime; that branch then simply holds no match.
    if (!XQueryTree(fDisplay, parent, &root, &parentOfParent, &children, &count)) {
        return std::nullopt;
    }
    std::optional<Window> found;
    for (unsigned i = 0; i < count && !found; ++i) {
        XWindowAttributes attributes;
        // The title is asked for only once the window is known to be viewable, meaning that it and
        // all its ancestors are mapped.
        if (XGetWindowAttributes(fDisplay, children[i], &attributes) && attributes.map_state == IsViewable &&
            title(children[i]) == wanted) {
            found = children[i];
        } else {
            found = search(children[i], wanted);
        }
    }
    if (children) {
        XFree(children);
    }
    return found;
}

// A window without a name gives an empty string, the same as one whose name is empty.
std::string WindowProbe::title(Window window) {
    char* name = nullptr;
    std::string text;
    if (XFetchName(fDisplay, window, &name) && name) {
        text = name;
        XFree(name);
    }
    return text;
}

// width and height are written only on success.
bool WindowProbe::size(Window window, int& width, int& height) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(fDisplay, window, &attributes)) {
        return false;
    }
    width = attributes.width;
    height = attributes.height;
    return true;
}

std::optional<sf::Image> WindowProbe::capture(Window window) {
    int width, height;
    // The current size is needed because XGetImage refuses a rectangle that reaches outside the
    // window.
    if (!size(window, width, height)) {
        return std::nullopt;
    }
    XImage* shot = XGetImage(fDisplay, window, 0, 0, static_cast<unsigned>(width),
                             static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (!shot) {
        return std::nullopt;
    }
    // The masks come with the image, so the order of the colours is not assumed. With a green mask
    // of 0x00ff00, the pixel 0x336699 gives 0x006600, shifted by 8 to 0x66.
    const int redShift = channelShift(shot->red_mask);
    const int greenShift = channelShift(shot->green_mask);
    const int blueShift = channelShift(shot->blue_mask);
    sf::Image image;
    image.create(static_cast<unsigned>(width), static_cast<unsigned>(height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const unsigned long pixel = XGetPixel(shot, x, y);
            image.setPixel(static_cast<unsigned>(x), static_cast<unsigned>(y),
                           sf::Color(static_cast<sf::Uint8>((pixel & shot->red_mask) >> redShift),
                                     static_cast<sf::Uint8>((pixel & shot->green_mask) >> greenShift),
                                     static_cast<sf::Uint8>((pixel & shot->blue_mask) >> blueShift)));
        }
    }
    // Frees the pixel data along with the structure, so it has to follow the last XGetPixel.
    XDestroyImage(shot);
    return image;
}

// True means only that the event was sent. The application decides whether to close, and nothing
// here waits for it.
bool WindowProbe::requestClose(Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(fDisplay, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(fDisplay, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the event goes to the client that created the window, whatever
    // events it has selected.
    const bool sent = XSendEvent(fDisplay, window, False, NoEventMask, &event) != 0;
    // XSendEvent only queues the request; without the flush it could sit in the buffer until some
    // later call.
    XFlush(fDisplay);
    return sent;
}
