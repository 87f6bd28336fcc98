// dg-present-cost [SECONDS]: what showing a frame costs on this display, by each way it offers,
// at the display benchmark's two window sizes: the whole frame swapped, and only a dozen
// mark-sized rectangles redrawn and then copied (GLX_MESA_copy_sub_buffer) or swapped by the back
// buffer's age (GLX_EXT_buffer_age). 60 frames a second, SECONDS (default 3) each; prints the
// program's CPU time a frame and, given the X server's process id in DG_XSERVER_PID, the server's.
#include "PresentPath.h"

#include <SFML/Graphics.hpp>
// After SFML: Xlib's macros (None, ...) would clash with its names.
#include <GL/glx.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#ifndef GLX_BACK_BUFFER_AGE_EXT
#define GLX_BACK_BUFFER_AGE_EXT 0x20F4
#endif

namespace {

using CopySubBuffer = void (*)(Display*, GLXDrawable, int, int, int, int);

constexpr int kRectangles = 12;
constexpr int kMarkSize = 130; // the loudest band's mark with its ring

double processSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The user and system time of another process, in seconds, or 0 when it cannot be read.
double otherProcessSeconds(const char* pid) {
    if (!pid) {
        return 0.0;
    }
    std::ifstream file(std::string("/proc/") + pid + "/stat");
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const auto close = text.rfind(')');
    if (close == std::string::npos) {
        return 0.0;
    }
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    unsigned long long user = 0;
    unsigned long long system = 0;
    for (int n = 3; n <= 15 && fields >> field; ++n) {
        if (n == 14) {
            user = std::stoull(field);
        } else if (n == 15) {
            system = std::stoull(field);
        }
    }
    return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The frame's changed rectangles: a dozen marks that move each frame, as a busy dome's do.
std::array<sf::IntRect, kRectangles> marksOf(int frame, sf::Vector2u size) {
    std::mt19937 random(static_cast<unsigned>(frame));
    std::array<sf::IntRect, kRectangles> marks;
    for (sf::IntRect& mark : marks) {
        mark = {static_cast<int>(random() % (size.x - kMarkSize)),
                static_cast<int>(random() % (size.y - kMarkSize)), kMarkSize, kMarkSize};
    }
    return marks;
}

// The quad of `texture`'s pixels `source` drawn at `place`, unscaled, appended to `quads`.
void addQuad(sf::VertexArray& quads, const sf::IntRect& source, sf::Vector2i place) {
    const auto x = static_cast<float>(place.x);
    const auto y = static_cast<float>(place.y);
    const auto w = static_cast<float>(source.width);
    const auto h = static_cast<float>(source.height);
    const auto u = static_cast<float>(source.left);
    const auto v = static_cast<float>(source.top);
    quads.append(sf::Vertex({x, y}, {u, v}));
    quads.append(sf::Vertex({x + w, y}, {u + w, v}));
    quads.append(sf::Vertex({x + w, y + h}, {u + w, v + h}));
    quads.append(sf::Vertex({x, y + h}, {u, v + h}));
}

// Redraws rectangles from the background up, as the display does for changed marks: each layer
// in one draw call, whatever the number of rectangles, since a software renderer pays for every
// call across the whole window.
void redraw(sf::RenderWindow& window, const sf::Texture& background, const sf::Texture& mark,
            const std::vector<sf::IntRect>& under, const std::vector<sf::IntRect>& marked) {
    sf::VertexArray patches(sf::Quads);
    for (const sf::IntRect& r : under) {
        addQuad(patches, r, {r.left, r.top});
    }
    window.draw(patches, &background);
    sf::VertexArray marks(sf::Quads);
    for (const sf::IntRect& r : marked) {
        addQuad(marks, {0, 0, r.width, r.height}, {r.left, r.top});
    }
    window.draw(marks, &mark);
}

struct Cost {
    double ours = 0;   // CPU seconds a frame
    double server = 0; // the X server's
};

Cost run(sf::RenderWindow& window, PresentPath path, double seconds, CopySubBuffer copySubBuffer) {
    const sf::Vector2u size = window.getSize();
    sf::Image pixels;
    pixels.create(size.x, size.y);
    std::mt19937 random(64);
    for (unsigned y = 0; y < size.y; ++y) {
        for (unsigned x = 0; x < size.x; ++x) {
            pixels.setPixel(x, y, sf::Color(random() & 255, random() & 255, random() & 255));
        }
    }
    sf::Texture background;
    background.loadFromImage(pixels);
    sf::Image markPixels;
    markPixels.create(kMarkSize, kMarkSize, sf::Color(230, 40, 30, 200));
    sf::Texture mark;
    mark.loadFromImage(markPixels);
    // The whole frame once, as after a resize or an expose.
    window.draw(sf::Sprite(background));
    window.display();
    window.draw(sf::Sprite(background));
    window.display();

    Display* display = glXGetCurrentDisplay();
    const GLXDrawable drawable = glXGetCurrentDrawable();
    const char* serverPid = std::getenv("DG_XSERVER_PID");
    const int frames = static_cast<int>(seconds * 60);
    const double ourStart = processSeconds();
    const double serverStart = otherProcessSeconds(serverPid);
    auto deadline = std::chrono::steady_clock::now();
    std::vector<std::array<sf::IntRect, kRectangles>> shown; // the latest last, for the buffer's age
    for (int frame = 0; frame < frames; ++frame) {
        const auto marks = marksOf(frame, size);
        const auto before = frame > 0 ? marksOf(frame - 1, size) : marks;
        switch (path) {
        case PresentPath::wholeFrame:
            window.clear();
            window.draw(sf::Sprite(background));
            redraw(window, background, mark, {}, {marks.begin(), marks.end()});
            window.display();
            break;
        case PresentPath::copySubBuffer: {
            // Where a mark was and where it is now; the back buffer keeps what was drawn before.
            std::vector<sf::IntRect> changed(before.begin(), before.end());
            changed.insert(changed.end(), marks.begin(), marks.end());
            redraw(window, background, mark, changed, {marks.begin(), marks.end()});
            for (const auto* set : {&before, &marks}) {
                for (const sf::IntRect& m : *set) {
                    copySubBuffer(display, drawable, m.left, static_cast<int>(size.y) - m.top - m.height,
                                  m.width, m.height);
                }
            }
            break;
        }
        case PresentPath::bufferAge: {
            unsigned int age = 0;
            glXQueryDrawable(display, drawable, GLX_BACK_BUFFER_AGE_EXT, &age);
            std::vector<sf::IntRect> changed;
            if (age == 0 || age > shown.size()) {
                changed.push_back({0, 0, static_cast<int>(size.x), static_cast<int>(size.y)});
            } else {
                // Everything that changed since this buffer was last shown.
                for (std::size_t back = shown.size() - age; back < shown.size(); ++back) {
                    changed.insert(changed.end(), shown[back].begin(), shown[back].end());
                }
            }
            changed.insert(changed.end(), marks.begin(), marks.end());
            redraw(window, background, mark, changed, {marks.begin(), marks.end()});
            window.display();
            shown.push_back(marks);
            if (shown.size() > 4) {
                shown.erase(shown.begin());
            }
            break;
        }
        }
        deadline += std::chrono::microseconds(16'667);
        std::this_thread::sleep_until(deadline);
    }
    glFinish();
    return {(processSeconds() - ourStart) / frames, (otherProcessSeconds(serverPid) - serverStart) / frames};
}

} // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 3.0;
    for (const sf::Vector2u size : {sf::Vector2u(601, 451), sf::Vector2u(1920, 1080)}) {
        sf::RenderWindow window(sf::VideoMode(size.x, size.y), "dg-present-cost", sf::Style::Titlebar);
        window.setActive(true);
        Display* display = glXGetCurrentDisplay();
        const std::string extensions = glXQueryExtensionsString(display, DefaultScreen(display));
        const PresentChoice choice = presentChoiceOf(extensions);
        const auto copySubBuffer = reinterpret_cast<CopySubBuffer>(
            glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glXCopySubBufferMESA")));
        std::printf("%ux%u: GLX_MESA_copy_sub_buffer %s, GLX_EXT_buffer_age %s; renderer %s\n", size.x,
                    size.y, choice.copySubBuffer ? "yes" : "no", choice.bufferAge ? "yes" : "no",
                    reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
        std::vector<PresentPath> paths = {PresentPath::wholeFrame};
        if (choice.copySubBuffer && copySubBuffer) {
            paths.push_back(PresentPath::copySubBuffer);
        }
        if (choice.bufferAge) {
            paths.push_back(PresentPath::bufferAge);
        }
        for (const PresentPath path : paths) {
            const Cost cost = run(window, path, seconds, copySubBuffer);
            std::printf("  %-80s ours %7.1f us a frame, X server %7.1f us\n",
                        std::string(presentPathName(path)).c_str(), cost.ours * 1e6, cost.server * 1e6);
        }
    }
    return 0;
}
