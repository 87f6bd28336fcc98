#include "display/DomePictures.h"
#include "display/PictureAtlas.h"
#include "display/QuadBatch.h"
#include "dome/LevelBands.h"
#include "dome/MeterLayout.h"
#include "dome/OverlayPictures.h"

#include <SFML/Graphics.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Where two images first differ by more than `tolerance` in a colour component; empty when they
// do nowhere.
std::string firstDifference(const sf::Image& actual, const sf::Image& expected, int tolerance = 0) {
    if (actual.getSize() != expected.getSize()) {
        return "sizes differ";
    }
    const auto apart = [tolerance](sf::Uint8 one, sf::Uint8 other) {
        return std::abs(one - other) > tolerance;
    };
    for (unsigned y = 0; y < actual.getSize().y; ++y) {
        for (unsigned x = 0; x < actual.getSize().x; ++x) {
            const sf::Color a = actual.getPixel(x, y);
            const sf::Color e = expected.getPixel(x, y);
            if (apart(a.r, e.r) || apart(a.g, e.g) || apart(a.b, e.b) || apart(a.a, e.a)) {
                return "at (" + std::to_string(x) + ", " + std::to_string(y) + "): " + std::to_string(a.r) +
                       "," + std::to_string(a.g) + "," + std::to_string(a.b) + "," + std::to_string(a.a) +
                       " instead of " + std::to_string(e.r) + "," + std::to_string(e.g) + "," +
                       std::to_string(e.b) + "," + std::to_string(e.a);
            }
        }
    }
    return "";
}

sf::Image filled(unsigned width, unsigned height, sf::Color colour) {
    sf::Image image;
    image.create(width, height, colour);
    return image;
}

// Pictures whose edges differ most from their neighbours' in the atlas: opaque primaries side by
// side, one with transparent edges, one of a single pixel, one whose every pixel differs.
std::vector<sf::Image> contrastingPictures() {
    std::vector<sf::Image> pictures;
    pictures.push_back(filled(6, 6, sf::Color::Red));
    pictures.push_back(filled(6, 6, sf::Color::Green));
    sf::Image ringed = filled(7, 5, sf::Color::Transparent);
    for (unsigned y = 1; y < 4; ++y) {
        for (unsigned x = 1; x < 6; ++x) {
            ringed.setPixel(x, y, sf::Color::Blue);
        }
    }
    pictures.push_back(ringed);
    pictures.push_back(filled(1, 1, sf::Color::White));
    sf::Image varied = filled(9, 4, sf::Color::Black);
    for (unsigned y = 0; y < 4; ++y) {
        for (unsigned x = 0; x < 9; ++x) {
            varied.setPixel(x, y,
                            sf::Color(static_cast<sf::Uint8>(x * 28), static_cast<sf::Uint8>(y * 80),
                                      static_cast<sf::Uint8>(255 - x * 20),
                                      static_cast<sf::Uint8>(120 + y * 40)));
        }
    }
    pictures.push_back(varied);
    return pictures;
}

struct Drawing {
    const char* name;
    sf::Vector2u targetSize; // the scene of 40 x 16 pixels is scaled to it
    bool smooth;             // as the window smooths pictures drawn at another size than their own
    // The renderer rounds a smoothed pixel's weights from its texture coordinate, whose size an
    // atlas changes: a step or two of a colour component. A neighbour reached across a cell's
    // edge differs by tens of steps.
    int tolerance;
};

void PrintTo(const Drawing& drawing, std::ostream* out) {
    *out << drawing.name;
}

class AtlasDrawing : public testing::TestWithParam<Drawing> {};

// A scaled picture is smoothed: each pixel at its edge mixes in what lies beyond it, which for a
// texture of its own is its own edge again and in the atlas must not be the next picture.
TEST_P(AtlasDrawing, EachPictureLooksAsFromATextureOfItsOwn) {
    const Drawing drawing = GetParam();
    const std::vector<sf::Image> pictures = contrastingPictures();
    const sf::View scene(sf::FloatRect(0.0f, 0.0f, 40.0f, 16.0f));
    // Apart, so that no picture covers another, each starting at a whole scene pixel.
    const std::vector<sf::Vector2f> places = {{1, 1}, {9, 1}, {17, 2}, {26, 3}, {29, 9}};

    PictureAtlas atlas;
    std::vector<PictureAtlas::Cell> cells;
    for (const sf::Image& picture : pictures) {
        cells.push_back(atlas.add(picture));
    }
    ASSERT_TRUE(atlas.pack());
    atlas.setSmooth(drawing.smooth);
    sf::RenderTexture fromAtlas;
    ASSERT_TRUE(fromAtlas.create(drawing.targetSize.x, drawing.targetSize.y));
    fromAtlas.setView(scene);
    fromAtlas.clear(sf::Color(30, 60, 90));
    {
        QuadBatch batch(fromAtlas);
        for (std::size_t i = 0; i < pictures.size(); ++i) {
            batch.add(atlas.texture(), atlas.area(cells[i]), places[i]);
        }
        batch.flush();
        EXPECT_EQ(batch.drawCalls(), 1);
    }
    fromAtlas.display();

    sf::RenderTexture apart;
    ASSERT_TRUE(apart.create(drawing.targetSize.x, drawing.targetSize.y));
    apart.setView(scene);
    apart.clear(sf::Color(30, 60, 90));
    std::vector<sf::Texture> textures(pictures.size());
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        ASSERT_TRUE(textures[i].loadFromImage(pictures[i]));
        textures[i].setSmooth(drawing.smooth);
        sf::Sprite sprite(textures[i]);
        sprite.setPosition(places[i]);
        apart.draw(sprite);
    }
    apart.display();

    EXPECT_EQ(firstDifference(fromAtlas.getTexture().copyToImage(), apart.getTexture().copyToImage(),
                              drawing.tolerance),
              "");
}

INSTANTIATE_TEST_SUITE_P(
    Scales, AtlasDrawing,
    testing::Values(Drawing{"OwnSize", {40, 16}, false, 0}, Drawing{"Larger", {137, 55}, true, 2},
                    Drawing{"FullScreenLike", {128, 51}, true, 2}, Drawing{"Smaller", {23, 9}, true, 2}),
    [](const testing::TestParamInfo<Drawing>& drawn) { return std::string(drawn.param.name); });

// The pictures are looked for in ./images/, as the program does.
class BusyDome : public testing::Test {
protected:
    void SetUp() override {
        fWas = std::filesystem::current_path();
        std::filesystem::current_path(std::filesystem::path(IMAGES_DIR).parent_path());
    }
    void TearDown() override { std::filesystem::current_path(fWas); }

    static sf::Texture textureOf(const char* file) {
        sf::Texture texture;
        EXPECT_TRUE(texture.loadFromFile(file)) << file;
        return texture;
    }

private:
    std::filesystem::path fWas;
};

// Every band, every hold ring and every over ring at once, overlapping, with the numbers over
// them: one call for the background and one for everything else, in the order and with the
// pixels of each picture drawn as a sprite of its own.
TEST_F(BusyDome, IsDrawnInTwoCallsWithThePixelsOfEachPictureDrawnOnItsOwn) {
    const MeterPlacement placement;
    DomePictures pictures(placement);
    sf::RenderTexture target;
    ASSERT_TRUE(target.create(kWindowWidth, kWindowHeight));
    ASSERT_TRUE(pictures.loadRequired());
    ASSERT_TRUE(pictures.loadHoldRings());
    pictures.loadOptional();
    pictures.fit({0, 0, kWindowWidth, kWindowHeight});
    DomeScene scene;
    scene.running = true;
    for (std::size_t n = 0; n < 64; ++n) {
        scene.bands[n] = static_cast<int>(n % 8);
        scene.held[n] = scene.bands[n] == 0 ? 0 : static_cast<int>(2 + (n * 5) % 6);
        scene.over[n] = n % 3 == 0;
    }
    target.clear();
    pictures.draw(target, scene);
    target.display();
    EXPECT_EQ(pictures.drawCalls(), 2);

    sf::RenderTexture apart;
    ASSERT_TRUE(apart.create(kWindowWidth, kWindowHeight));
    apart.clear();
    const auto drawAt = [&apart](const sf::Texture& texture, const BandPicture& place, MeterPosition at) {
        sf::Sprite sprite(texture);
        sprite.setPosition(at.x - static_cast<float>(place.offset), at.y - static_cast<float>(place.offset));
        apart.draw(sprite);
    };
    apart.draw(sf::Sprite(textureOf(kBackgroundPicture)));
    std::vector<sf::Texture> bands;
    std::vector<sf::Texture> rings;
    for (const BandPicture& band : kBandPictures) {
        bands.push_back(textureOf(band.file));
    }
    for (const BandPicture& ring : kHoldRingPictures) {
        rings.push_back(textureOf(ring.file));
    }
    for (std::size_t n = 0; n < 64; ++n) {
        if (scene.held[n] >= 2) {
            drawAt(rings[static_cast<std::size_t>(scene.held[n] - 2)], kHoldRingPictures[scene.held[n] - 2],
                   kMeterLayout[n]);
        }
        if (scene.bands[n] > 0) {
            drawAt(bands[static_cast<std::size_t>(scene.bands[n] - 1)], kBandPictures[scene.bands[n] - 1],
                   kMeterLayout[n]);
        }
    }
    const sf::Texture overRing = textureOf(kOverRingPicture.file);
    for (std::size_t n = 0; n < 64; ++n) {
        if (scene.over[n]) {
            drawAt(overRing, kOverRingPicture, kMeterLayout[n]);
        }
    }
    apart.draw(sf::Sprite(textureOf(kSpeakerLabelsPicture)));
    apart.display();

    EXPECT_EQ(firstDifference(target.getTexture().copyToImage(), apart.getTexture().copyToImage()), "");
}

} // namespace
