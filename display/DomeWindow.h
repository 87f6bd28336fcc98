// The meter's window: resizable, windowed or full screen, with the dome's scene scaled uniformly
// to fit it, centred, so that the mouse maps into the scene through the same view.
#pragma once

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/View.hpp>
#include <SFML/Window/Event.hpp>

#include <string>

class DomeWindow {
public:
    DomeWindow(sf::Vector2u size, bool fullscreen, const std::string& title);

    sf::RenderWindow& window() { return fWindow; }
    void setTitle(const std::string& title);

    // Keeps the scene fitted when the window's size changes; returns whether it did.
    bool handle(const sf::Event& event);
    void toggleFullscreen();
    void leaveFullscreen();

    // The part of the window the scene is drawn in, in window pixels.
    sf::IntRect sceneArea() const { return fArea; }

    // The part of a window of `size` the scene is drawn in, in window pixels (whole ones, so that
    // at its own size the scene's pixels land on the window's).
    static sf::IntRect areaFor(sf::Vector2u size);

private:
    void create();
    void placeOnScreen();
    void fit();

    sf::RenderWindow fWindow;
    std::string fTitle;
    sf::Vector2u fWindowedSize;
    bool fFullscreen;
    sf::IntRect fArea;
};
