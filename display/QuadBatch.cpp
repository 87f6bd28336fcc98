#include "display/QuadBatch.h"

void QuadBatch::add(const sf::Texture& texture, sf::IntRect source, sf::Vector2f at) {
    if (fTexture != &texture) {
        flush();
        fTexture = &texture;
    }
    const sf::Vector2f origin(static_cast<float>(source.left), static_cast<float>(source.top));
    const sf::Vector2f size(static_cast<float>(source.width), static_cast<float>(source.height));
    const sf::Vector2f corners[] = {{0.0f, 0.0f}, {size.x, 0.0f}, {size.x, size.y}, {0.0f, size.y}};
    for (int i : {0, 1, 2, 0, 2, 3}) {
        fQuads.append(sf::Vertex(at + corners[i], origin + corners[i]));
    }
}

void QuadBatch::flush() {
    if (fQuads.getVertexCount() > 0) {
        fTarget.draw(fQuads, fTexture);
        fQuads.clear();
        ++fDrawCalls;
    }
}
