#include "display/WindowWait.h"

#include <SFML/OpenGL.hpp>
// After SFML: Xlib's macros (None, ...) would clash with its names.
#include <GL/glx.h>

#include <poll.h>

#include <algorithm>
#include <thread>

void sleepOnWindow(sf::RenderWindow& window, std::chrono::steady_clock::time_point deadline,
                   std::chrono::steady_clock::time_point ifQueued) {
    using Clock = std::chrono::steady_clock;
    // The window's context is current on the connection SFML draws and takes events through.
    Display* display = window.setActive(true) ? glXGetCurrentDisplay() : nullptr;
    // The queue's count also sends what the turn drew and asked for, which a sleep must not hold back.
    if (!display || XEventsQueued(display, QueuedAfterFlush) > 0) {
        std::this_thread::sleep_until(std::min(deadline, ifQueued));
        return;
    }
    const Clock::duration left = std::max(Clock::duration::zero(), deadline - Clock::now());
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(left);
    const timespec timeout{
        static_cast<time_t>(seconds.count()),
        static_cast<long>(std::chrono::duration_cast<std::chrono::nanoseconds>(left - seconds).count())};
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    // Woken early by a signal or an event alike: the loop looks at both on its next turn.
    ppoll(&connection, 1, &timeout, nullptr);
}
