/*
 * Holds a picture and draws it behind the scene at the least cost per frame. load keeps the
 * original image, finds out whether it covers the window opaquely, prepares the copy shader if so,
 * and ends with a first fit to the whole window. fit does the expensive work when the area
 * changes: it scales the original, uploads it as the texture and places the sprite. draw then only
 * draws that sprite, so load must have succeeded before it. The cover test made in load steers
 * both later steps.
 */
#include "app/BackgroundPicture.h"

#include <SFML/OpenGL.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace {

const char* const kCopyShader = "uniform sampler2D texture;\n"
                                "void main() { gl_FragColor = texture2D(texture, gl_TexCoord[0].xy); }\n";

// Whether drawing the picture at (0, 0) sets every window pixel to an opaque colour, so that
// neither a clear beneath it nor blending changes the result.
bool coversOpaquely(const sf::Image& image, sf::Vector2u window) {
    // The size test must come first, because getPixel does not check its coordinates and the loops
    // below run over the window's size, not the picture's.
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

// Averages the outermost rows and columns without alpha. The four corners are added twice, once by
// each loop, which count includes, so the mean stays a true mean of the samples taken.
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
    // Adding half the count rounds to the nearest value instead of down: a sum of 10 over 4
    // samples gives (10 + 2) / 4 = 3. An empty picture has no samples and gives black rather than
    // a division by zero.
    auto mean = [&](int i) { return static_cast<sf::Uint8>(count ? (sum[i] + count / 2) / count : 0); };
    return {mean(0), mean(1), mean(2)};
}

// `image` scaled to width x height, each pixel the bilinear mean of the four nearest.
sf::Image resampled(const sf::Image& image, unsigned width, unsigned height) {
    const sf::Vector2u size = image.getSize();
    sf::Image out;
    out.create(width, height);
    const float fx = static_cast<float>(size.x) / static_cast<float>(width);
    const float fy = static_cast<float>(size.y) / static_cast<float>(height);
    for (unsigned y = 0; y < height; ++y) {
        // The half pixels line up the centres of source and target pixels. Doubling 4 rows to 8
        // makes fy 0.5: row 1 reads from 1.5 * 0.5 - 0.5 = 0.25, a quarter of the way from row 0
        // to row 1. Row 0 would read from -0.25 and row 7 from 3.25, so the clamp holds them at 0
        // and 3.
        const float sy =
            std::clamp((static_cast<float>(y) + 0.5f) * fy - 0.5f, 0.0f, static_cast<float>(size.y - 1));
        const unsigned y0 = static_cast<unsigned>(sy);
        const unsigned y1 = std::min(y0 + 1, size.y - 1);
        const float ty = sy - static_cast<float>(y0);
        for (unsigned x = 0; x < width; ++x) {
            const float sx =
                std::clamp((static_cast<float>(x) + 0.5f) * fx - 0.5f, 0.0f, static_cast<float>(size.x - 1));
            const unsigned x0 = static_cast<unsigned>(sx);
            const unsigned x1 = std::min(x0 + 1, size.x - 1);
            const float tx = sx - static_cast<float>(x0);
            const sf::Color a = image.getPixel(x0, y0), b = image.getPixel(x1, y0);
            const sf::Color c = image.getPixel(x0, y1), d = image.getPixel(x1, y1);
            auto mix = [&](sf::Uint8 pa, sf::Uint8 pb, sf::Uint8 pc, sf::Uint8 pd) {
                const float top =
                    static_cast<float>(pa) + (static_cast<float>(pb) - static_cast<float>(pa)) * tx;
                const float bottom =
                    static_cast<float>(pc) + (static_cast<float>(pd) - static_cast<float>(pc)) * tx;
                return static_cast<sf::Uint8>(std::lround(top + (bottom - top) * ty));
            };
            out.setPixel(x, y,
                         sf::Color(mix(a.r, b.r, c.r, d.r), mix(a.g, b.g, c.g, d.g), mix(a.b, b.b, c.b, d.b),
                                   mix(a.a, b.a, c.a, d.a)));
        }
    }
    return out;
}

} // namespace

bool BackgroundPicture::load(const char* file, sf::Vector2u windowSize) {
    sf::Image image;
    return image.loadFromFile(file) && load(image, windowSize);
}

bool BackgroundPicture::load(const sf::Image& image, sf::Vector2u windowSize) {
    fImage = image;
    if (!fTexture.loadFromImage(fImage)) {
        return false;
    }
    fCoversWindow = coversOpaquely(fImage, windowSize);
    fEdge = meanEdgeColour(fImage);
    // The shader is prepared only for a covering picture, as draw uses it in that case alone. A
    // failure here is no failure of load: the flag stays false and the picture is drawn without a
    // shader.
    if (fCoversWindow && sf::Shader::isAvailable() &&
        fCopyShader.loadFromMemory(kCopyShader, sf::Shader::Fragment)) {
        // CurrentTexture stands for whichever texture the sprite is drawn with, so it need not be
        // set again when fit replaces the texture's content.
        fCopyShader.setUniform("texture", sf::Shader::CurrentTexture);
        fCopyShaderLoaded = true;
    }
    fit({0, 0, static_cast<int>(windowSize.x), static_cast<int>(windowSize.y)});
    return true;
}

bool BackgroundPicture::upload(const sf::Image& image) {
    // This load is needed even when the pixels are replaced just below: it gives the texture its
    // size and storage, which uploadInFramebufferOrder then overwrites.
    if (!fTexture.loadFromImage(image)) {
        return false;
    }
    if (fCopyShaderLoaded && !uploadInFramebufferOrder(image)) {
        // SFML's own layout then, which the copy shader samples as well.
        fTexture.loadFromImage(image);
    }
    // Passing true resets the sprite's rectangle to the whole texture, whose size may have changed
    // with this upload.
    fSprite.setTexture(fTexture, true);
    return true;
}

void BackgroundPicture::fit(sf::IntRect area) {
    fArea = area;
    const sf::Vector2u size = fImage.getSize();
    const bool ownSize = area.width == static_cast<int>(size.x) && area.height == static_cast<int>(size.y);
    // An area without width or height takes this branch too, which keeps resampled from dividing
    // by zero. A picture that does not cover the window keeps its own size and is scaled by the
    // sprite, with smoothing on.
    if (ownSize || !fCoversWindow || area.width <= 0 || area.height <= 0) {
        upload(fImage);
        fTexture.setSmooth(!ownSize);
    } else {
        upload(resampled(fImage, static_cast<unsigned>(area.width), static_cast<unsigned>(area.height)));
        fTexture.setSmooth(false);
    }
    // The size is read after the upload because it differs by branch. For a 601x451 picture and a
    // 1202x902 area, a resampled texture gives a scale of 1, the original one a scale of 2.
    const sf::Vector2u drawn = fTexture.getSize();
    fSprite.setPosition(static_cast<float>(area.left), static_cast<float>(area.top));
    fSprite.setScale(static_cast<float>(area.width) / static_cast<float>(drawn.x),
                     static_cast<float>(area.height) / static_cast<float>(drawn.y));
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
        // The image's pixels are read-only, so red and blue are swapped in a copy.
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
    const sf::View scene = target.getView();
    if (scene.getViewport() != sf::FloatRect(0.0f, 0.0f, 1.0f, 1.0f)) {
        target.clear(fEdge);
    }
    // Drawn in window pixels, at the scene's area.
    const sf::Vector2f window(target.getSize());
    // fit placed the sprite in window pixels, so the scene's own view would scale and shift it a
    // second time.
    target.setView(sf::View(sf::FloatRect(0.0f, 0.0f, window.x, window.y)));
    if (!fCoversWindow) {
        target.clear(sf::Color(0, 0, 0, 255));
        target.draw(fSprite);
    } else {
        sf::RenderStates copy(sf::BlendNone);
        copy.shader = fCopyShaderLoaded ? &fCopyShader : nullptr;
        target.draw(fSprite, copy);
    }
    // Whatever is drawn next expects the scene's coordinates again.
    target.setView(scene);
}
