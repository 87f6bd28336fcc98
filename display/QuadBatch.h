// Pictures drawn at their own size, gathered into one draw call for as long as they share a
// texture: a software renderer pays for every call's set-up, and 64 marks a frame add up.
#pragma once

#include <SFML/Graphics.hpp>

class QuadBatch {
public:
    explicit QuadBatch(sf::RenderTarget& target) : fTarget(target) {}
    ~QuadBatch() { flush(); }
    QuadBatch(const QuadBatch&) = delete;
    QuadBatch& operator=(const QuadBatch&) = delete;

    // The whole texture with its top-left corner at `at`; drawn after everything added before, so
    // that the order of drawing, and with it what covers what, is that of the calls.
    void add(const sf::Texture& texture, sf::Vector2f at);
    void flush();

private:
    sf::RenderTarget& fTarget;
    const sf::Texture* fTexture = nullptr;
    sf::VertexArray fQuads{sf::Triangles};
};
