// Sleeping while the window shows a still scene: on the window's X connection, so that a key, a
// click, the mouse or a resize is answered at once, and otherwise until a deadline.
#pragma once

#include <SFML/Graphics/RenderWindow.hpp>

#include <chrono>

// Sleeps until an event reaches `window`'s X connection or `deadline` passes. Events Xlib has read
// already are not on the connection any more: with any queued it sleeps only until `ifQueued`
// (the loop's usual turn), since some stay queued for good (SFML takes only its own window's, and
// leaves, for one, the keyboard mapping's changes that typing through xdotool makes).
void sleepOnWindow(sf::RenderWindow& window, std::chrono::steady_clock::time_point deadline,
                   std::chrono::steady_clock::time_point ifQueued);
