#include "app/BackgroundPicture.h"

#include <SFML/OpenGL.hpp>

#include <cstdint>
#include <utility>
#include <vector>

namespace {

const char* const kCopyShader = "uniform sampler2D texture;\n"
                                "void main() { gl_FragColor = texture2D(texture, gl_TexCoord[0].xy); }\n";

// Whether drawing the picture at (0, 0) sets every window pixel to an opaque colour, so that
// neither a clear beneath it nor blending changes the result.
bool coversOpaquely(const sf::Image& image, sf::Vector2u window) {
    const sf::Vector2u size = image.getSize();
    if (size.x < window.x || size.y < window.y) {
        return false;
    }
    for (unsigned y = 0; y < window.y; ++y) {
        for (unsigned x = 0; x < window.x; ++x) {
            if (image.getPixel(x, y).a != 255) {
                return false;
            }
        }
    }
    return true;
}

sf::Color meanEdgeColour(const sf::Image& image) {
    const sf::Vector2u size = image.getSize();
    unsigned long sum[3] = {0, 0, 0};
    unsigned long count = 0;
    auto add = [&](unsigned x, unsigned y) {
        const sf::Color c = image.getPixel(x, y);
        sum[0] += c.r;
        sum[1] += c.g;
        sum[2] += c.b;
        ++count;
    };
    for (unsigned x = 0; x < size.x; ++x) {
        add(x, 0);
        add(x, size.y - 1);
    }
    for (unsigned y = 0; y < size.y; ++y) {
        add(0, y);
        add(size.x - 1, y);
    }
    auto mean = [&](int i) { return static_cast<sf::Uint8>(count ? (sum[i] + count / 2) / count : 0); };
    return {mean(0), mean(1), mean(2)};
}

} // namespace

bool BackgroundPicture::load(const char* file, sf::Vector2u windowSize) {
    sf::Image image;
    return image.loadFromFile(file) && load(image, windowSize);
}

bool BackgroundPicture::load(const sf::Image& image, sf::Vector2u windowSize) {
    if (!fTexture.loadFromImage(image)) {
        return false;
    }
    fSprite.setTexture(fTexture, true);
    fCoversWindow = coversOpaquely(image, windowSize);
    fEdge = meanEdgeColour(image);
    if (fCoversWindow && sf::Shader::isAvailable() && uploadInFramebufferOrder(image) &&
        fCopyShader.loadFromMemory(kCopyShader, sf::Shader::Fragment)) {
        fCopyShader.setUniform("texture", sf::Shader::CurrentTexture);
        fCopyShaderLoaded = true;
    }
    return true;
}

bool BackgroundPicture::uploadInFramebufferOrder(const sf::Image& image) {
    const sf::Vector2u size = image.getSize();
    sf::Texture::bind(&fTexture);
    GLint width = 0;
    GLint height = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    // A texture padded to a power of two (old hardware) keeps SFML's own layout.
    bool uploaded = width == static_cast<GLint>(size.x) && height == static_cast<GLint>(size.y);
    if (uploaded) {
        const std::uint8_t* rgba = image.getPixelsPtr();
        std::vector<std::uint8_t> bgra(rgba, rgba + std::size_t{4} * size.x * size.y);
        for (std::size_t i = 0; i < bgra.size(); i += 4) {
            std::swap(bgra[i], bgra[i + 2]);
        }
        while (glGetError() != GL_NO_ERROR) {
            // Errors left by earlier calls would be taken for the upload's own.
        }
        // The unsized format lets the driver keep the data's own byte order.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, bgra.data());
        uploaded = glGetError() == GL_NO_ERROR;
    }
    sf::Texture::bind(nullptr);
    return uploaded;
}

void BackgroundPicture::draw(sf::RenderTarget& target) const {
    if (target.getView().getViewport() != sf::FloatRect(0.0f, 0.0f, 1.0f, 1.0f)) {
        target.clear(fEdge);
    }
    if (!fCoversWindow) {
        target.clear(sf::Color(0, 0, 0, 255));
        target.draw(fSprite);
        return;
    }
    sf::RenderStates copy(sf::BlendNone);
    copy.shader = fCopyShaderLoaded ? &fCopyShader : nullptr;
    target.draw(fSprite, copy);
}
