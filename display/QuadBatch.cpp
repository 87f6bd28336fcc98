/*
 * Quads gather in one vertex array until the texture changes or flush is called.
 */
#include "display/QuadBatch.h"

void QuadBatch::add(const sf::Texture& texture, sf::Vector2f at) {
    // Textures are told apart by address, so one must outlive the quads waiting on it.
    if (fTexture != &texture) {
        flush();
        fTexture = &texture;
    }
    const sf::Vector2f size(texture.getSize());
    const sf::Vector2f corners[] = {{0.0f, 0.0f}, {size.x, 0.0f}, {size.x, size.y}, {0.0f, size.y}};
    for (int i : {0, 1, 2, 0, 2, 3}) {
        fQuads.append(sf::Vertex(at + corners[i], corners[i]));
    }
}

void QuadBatch::flush() {
    if (fQuads.getVertexCount() > 0) {
        fTarget.draw(fQuads, fTexture);
        fQuads.clear();
    }
}
