#include "dome/MeterLayout.h"

#include <SFML/Graphics/Image.hpp>

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>

namespace {

// The display's contract: a full-window background and, per level band, a mark of 2d x 2d pixels.
struct Mark {
    const char* file;
    int offset;
};

void PrintTo(const Mark& m, std::ostream* os) {
    *os << m.file;
}

constexpr const char* kBackground = "volume.png";
constexpr Mark kMarks[] = {
    {"g4971.png", 2},     {"path4488.png", 15}, {"path4487.png", 20}, {"path4486.png", 25},
    {"path4489.png", 35}, {"path4490.png", 45}, {"path4485.png", 64},
};

const std::filesystem::path kImages = IMAGES_DIR;

sf::Image load(const std::filesystem::path& path) {
    sf::Image image;
    EXPECT_TRUE(image.loadFromFile(path.string())) << path;
    return image;
}

std::string bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class GeneratedMark : public testing::TestWithParam<Mark> {};

TEST_P(GeneratedMark, IsTwiceItsOffsetSquareSoItCentresOnTheSpeaker) {
    const int d = GetParam().offset;
    EXPECT_EQ(load(kImages / GetParam().file).getSize(), sf::Vector2u(2 * d, 2 * d));
}

// A mark must not paint a square around a speaker: everything outside its circle is see-through,
// and its centre is solid so the level reads over any background.
TEST_P(GeneratedMark, IsOpaqueAtTheCentreAndClearOutsideItsCircle) {
    const int d = GetParam().offset;
    const sf::Image image = load(kImages / GetParam().file);
    ASSERT_EQ(image.getSize(), sf::Vector2u(2 * d, 2 * d));
    for (unsigned y = 0; y < image.getSize().y; ++y) {
        for (unsigned x = 0; x < image.getSize().x; ++x) {
            const float distance =
                std::hypot(static_cast<float>(x) + 0.5f - d, static_cast<float>(y) + 0.5f - d);
            // Beyond d plus half a pixel diagonal no part of the pixel touches the circle.
            if (distance > static_cast<float>(d) + 0.71f) {
                ASSERT_EQ(image.getPixel(x, y).a, 0) << "pixel " << x << "," << y;
            }
        }
    }
    EXPECT_EQ(image.getPixel(d, d).a, 255);
    EXPECT_EQ(image.getPixel(d - 1, d - 1).a, 255);
}

INSTANTIATE_TEST_SUITE_P(Bands, GeneratedMark, testing::ValuesIn(kMarks),
                         [](const testing::TestParamInfo<Mark>& m) {
                             std::string name = m.param.file;
                             return name.substr(0, name.find('.'));
                         });

// A hold ring surrounds a mark of its band without covering it: as large as that band's mark,
// see-through inside and at its corners, and clearly drawn near its edge.
constexpr Mark kRings[] = {
    {"hold2.png", 15}, {"hold3.png", 20}, {"hold4.png", 25},
    {"hold5.png", 35}, {"hold6.png", 45}, {"hold7.png", 64},
};

class GeneratedRing : public testing::TestWithParam<Mark> {};

TEST_P(GeneratedRing, IsAThinCircleAsLargeAsItsBandsMark) {
    const int d = GetParam().offset;
    const sf::Image image = load(kImages / GetParam().file);
    ASSERT_EQ(image.getSize(), sf::Vector2u(2 * d, 2 * d));
    const unsigned c = static_cast<unsigned>(d);
    unsigned opaque = 0;
    for (unsigned x = 0; x < image.getSize().x; ++x) {
        const int fromCentre = std::abs(static_cast<int>(x) - d);
        const sf::Uint8 a = image.getPixel(x, c).a;
        if (fromCentre < d - 4) {
            ASSERT_EQ(a, 0) << "pixel " << x << " inside the ring";
        } else if (a > 200) {
            ++opaque;
        }
    }
    EXPECT_GE(opaque, 2u) << "the ring crosses its centre row on both sides";
    EXPECT_EQ(image.getPixel(0, 0).a, 0);
    EXPECT_EQ(image.getPixel(2 * c - 1, 2 * c - 1).a, 0);
}

INSTANTIATE_TEST_SUITE_P(Bands, GeneratedRing, testing::ValuesIn(kRings),
                         [](const testing::TestParamInfo<Mark>& m) {
                             std::string name = m.param.file;
                             return name.substr(0, name.find('.'));
                         });

float brightness(sf::Color c) {
    return (static_cast<float>(c.r) + c.g + c.b) / 3.0f;
}

// The window is cleared to black under the background, so any see-through pixel would show black.
// Every speaker of the layout must be findable: a bright ring around its point with a dark gap inside.
TEST(DomePlanPicture, IsOpaqueAndMarksEverySpeakerOfTheLayout) {
    const sf::Image plan = load(kImages / kBackground);
    ASSERT_EQ(plan.getSize(), sf::Vector2u(kWindowWidth, kWindowHeight));
    for (unsigned y = 0; y < plan.getSize().y; ++y) {
        for (unsigned x = 0; x < plan.getSize().x; ++x) {
            ASSERT_EQ(plan.getPixel(x, y).a, 255) << "pixel " << x << "," << y;
        }
    }
    for (std::size_t n = 0; n < kMeterLayout.size(); ++n) {
        const MeterPosition p = kMeterLayout[n];
        float ring = 0.0f;
        float gap = 0.0f;
        int ringPixels = 0;
        int gapPixels = 0;
        for (int y = static_cast<int>(p.y) - 6; y <= static_cast<int>(p.y) + 6; ++y) {
            for (int x = static_cast<int>(p.x) - 6; x <= static_cast<int>(p.x) + 6; ++x) {
                if (x < 0 || y < 0 || x >= kWindowWidth || y >= kWindowHeight) {
                    continue;
                }
                const float r =
                    std::hypot(static_cast<float>(x) + 0.5f - p.x, static_cast<float>(y) + 0.5f - p.y);
                const float b = brightness(plan.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y)));
                if (r > 3.8f && r < 5.2f) {
                    ring += b;
                    ++ringPixels;
                } else if (r > 2.0f && r < 3.2f) {
                    gap += b;
                    ++gapPixels;
                }
            }
        }
        EXPECT_GT(ring / ringPixels, gap / gapPixels + 60.0f) << "speaker " << n;
    }
}

// The overlay drawn over the marks holds the plan's own numbers, in the plan's colours, and leaves
// each speaker's point clear, where the mark's colour tells the level.
TEST(SpeakerLabelsPicture, RepeatsThePlansNumbersAndLeavesTheSpeakersPointsClear) {
    const sf::Image plan = load(kImages / kBackground);
    const sf::Image labels = load(kImages / "labels.png");
    ASSERT_EQ(labels.getSize(), plan.getSize());
    int ink = 0;
    for (unsigned y = 0; y < labels.getSize().y; ++y) {
        for (unsigned x = 0; x < labels.getSize().x; ++x) {
            const sf::Color l = labels.getPixel(x, y);
            if (l.a == 255 && brightness(l) > 100.0f) {
                ++ink;
                ASSERT_EQ(l, plan.getPixel(x, y)) << "pixel " << x << "," << y;
            }
        }
    }
    EXPECT_GT(ink, 64 * 10);
    for (std::size_t n = 0; n < kMeterLayout.size(); ++n) {
        const MeterPosition p = kMeterLayout[n];
        EXPECT_EQ(labels.getPixel(static_cast<unsigned>(p.x), static_cast<unsigned>(p.y)).a, 0)
            << "speaker " << n;
    }
}

// The over ring must never be taken for a level: thick, hollow, and in a colour far from every
// band's mark and hold ring.
TEST(OverRingPicture, IsAHollowRingInAColourNoBandHas) {
    const sf::Image ring = load(kImages / "over.png");
    const unsigned size = ring.getSize().x;
    ASSERT_EQ(ring.getSize().y, size);
    const unsigned c = size / 2;
    EXPECT_EQ(ring.getPixel(c, c).a, 0) << "the mark inside shows through";
    unsigned opaque = 0;
    sf::Color strongest = sf::Color::Transparent;
    for (unsigned x = 0; x < size; ++x) {
        const sf::Color p = ring.getPixel(x, c);
        opaque += p.a > 200 ? 1 : 0;
        strongest = brightness(p) > brightness(strongest) && p.a > 200 ? p : strongest;
    }
    EXPECT_GE(opaque, 4u) << "at least two pixels of line on each side";
    for (const Mark& m : kMarks) {
        const sf::Image mark = load(kImages / m.file);
        const sf::Color core =
            mark.getPixel(static_cast<unsigned>(m.offset) / 2 * 3 / 2, static_cast<unsigned>(m.offset));
        const int distance =
            std::abs(core.r - strongest.r) + std::abs(core.g - strongest.g) + std::abs(core.b - strongest.b);
        EXPECT_GT(distance, 150) << m.file;
    }
}

// The pictures are build products: a second run must write exactly the same files.
TEST(MakeImages, WritesTheSameBytesOnEveryRun) {
    const std::filesystem::path again =
        std::filesystem::temp_directory_path() / ("make_images_test_" + std::to_string(getpid()));
    std::filesystem::remove_all(again);
    const std::string command = std::string("\"") + MAKE_IMAGES + "\" \"" + again.string() + "\"";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    EXPECT_EQ(bytes(again / kBackground), bytes(kImages / kBackground));
    for (const Mark& m : kMarks) {
        EXPECT_EQ(bytes(again / m.file), bytes(kImages / m.file)) << m.file;
    }
    for (const Mark& m : kRings) {
        EXPECT_EQ(bytes(again / m.file), bytes(kImages / m.file)) << m.file;
    }
    for (const char* file : {"nojack.png", "labels.png", "over.png"}) {
        EXPECT_EQ(bytes(again / file), bytes(kImages / file)) << file;
    }
    std::filesystem::remove_all(again);
}

} // namespace
