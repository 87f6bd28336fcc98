#include "display/BackgroundPicture.h"

#include <SFML/OpenGL.hpp>

#include <algorithm>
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

// The two source pixels a resampled pixel lies between along one axis, and how far it is from the
// first: pixel centres of the output mapped onto those of the source.
struct Tap {
    unsigned low;
    unsigned high;
    float t;
};

Tap tapFor(unsigned i, unsigned outSize, unsigned inSize) {
    const float scale = static_cast<float>(inSize) / static_cast<float>(outSize);
    const float at =
        std::clamp((static_cast<float>(i) + 0.5f) * scale - 0.5f, 0.0f, static_cast<float>(inSize - 1));
    const unsigned low = static_cast<unsigned>(at);
    return {low, std::min(low + 1, inSize - 1), at - static_cast<float>(low)};
}

sf::Uint8 lerp(sf::Uint8 a, sf::Uint8 b, float t) {
    const float mixed = static_cast<float>(a) + (static_cast<float>(b) - static_cast<float>(a)) * t;
    // Rounded half away from zero, as std::lround does, without its call: `mixed` lies between a
    // and b, so it is never negative, and in double the half is added exactly.
    return static_cast<sf::Uint8>(static_cast<double>(mixed) + 0.5);
}

// `image` scaled to width x height, each pixel the bilinear mean of the four nearest (rounded
// after each axis: a shade's difference is invisible, and this is done once per window size). On
// the bytes themselves, the columns' taps found once: it holds up the display loop while it runs.
sf::Image resampled(const sf::Image& image, unsigned width, unsigned height) {
    const sf::Vector2u size = image.getSize();
    std::vector<Tap> columns(width);
    for (unsigned x = 0; x < width; ++x) {
        columns[x] = tapFor(x, width, size.x);
    }
    const std::size_t rowBytes = std::size_t{4} * size.x;
    std::vector<sf::Uint8> out(std::size_t{4} * width * height);
    sf::Uint8* next = out.data();
    for (unsigned y = 0; y < height; ++y) {
        const Tap v = tapFor(y, height, size.y);
        const sf::Uint8* upper = image.getPixelsPtr() + rowBytes * v.low;
        const sf::Uint8* lower = image.getPixelsPtr() + rowBytes * v.high;
        for (const Tap& h : columns) {
            for (std::size_t c = 0; c < 4; ++c) {
                const sf::Uint8 top = lerp(upper[4 * h.low + c], upper[4 * h.high + c], h.t);
                const sf::Uint8 bottom = lerp(lower[4 * h.low + c], lower[4 * h.high + c], h.t);
                *next++ = lerp(top, bottom, v.t);
            }
        }
    }
    sf::Image scaled;
    scaled.create(width, height, out.data());
    return scaled;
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
    if (fCoversWindow && sf::Shader::isAvailable() &&
        fCopyShader.loadFromMemory(kCopyShader, sf::Shader::Fragment)) {
        fCopyShader.setUniform("texture", sf::Shader::CurrentTexture);
        fCopyShaderLoaded = true;
    }
    fHoldsOriginal = false; // uploaded in the framebuffer's order by the fit
    fit({0, 0, static_cast<int>(windowSize.x), static_cast<int>(windowSize.y)});
    return true;
}

bool BackgroundPicture::upload(const sf::Image& image) {
    if (!fTexture.loadFromImage(image)) {
        return false;
    }
    if (fCopyShaderLoaded && !uploadInFramebufferOrder(image)) {
        // SFML's own layout then, which the copy shader samples as well.
        fTexture.loadFromImage(image);
    }
    fSprite.setTexture(fTexture, true);
    return true;
}

void BackgroundPicture::fit(sf::IntRect area) {
    fArea = area;
    const sf::Vector2u size = fImage.getSize();
    const bool ownSize = area.width == static_cast<int>(size.x) && area.height == static_cast<int>(size.y);
    if (!fHoldsOriginal) {
        fHoldsOriginal = upload(fImage);
    }
    fTexture.setSmooth(!ownSize);
    fSharpenPending = !ownSize && fCoversWindow && area.width > 0 && area.height > 0;
    place();
}

bool BackgroundPicture::sharpen() {
    if (!fSharpenPending) {
        return false;
    }
    fSharpenPending = false;
    fHoldsOriginal = false;
    upload(resampled(fImage, static_cast<unsigned>(fArea.width), static_cast<unsigned>(fArea.height)));
    fTexture.setSmooth(false);
    place();
    return true;
}

void BackgroundPicture::place() {
    const sf::Vector2u drawn = fTexture.getSize();
    fSprite.setPosition(static_cast<float>(fArea.left), static_cast<float>(fArea.top));
    fSprite.setScale(static_cast<float>(fArea.width) / static_cast<float>(drawn.x),
                     static_cast<float>(fArea.height) / static_cast<float>(drawn.y));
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
    const sf::View scene = target.getView();
    if (scene.getViewport() != sf::FloatRect(0.0f, 0.0f, 1.0f, 1.0f)) {
        target.clear(fEdge);
    }
    // Drawn in window pixels, at the scene's area.
    const sf::Vector2f window(target.getSize());
    target.setView(sf::View(sf::FloatRect(0.0f, 0.0f, window.x, window.y)));
    if (!fCoversWindow) {
        target.clear(sf::Color(0, 0, 0, 255));
        target.draw(fSprite);
    } else {
        sf::RenderStates copy(sf::BlendNone);
        copy.shader = fCopyShaderLoaded ? &fCopyShader : nullptr;
        target.draw(fSprite, copy);
    }
    target.setView(scene);
}
