// domeGauge64: the levels of the 64 JACK inputs as marks over a plan of the dome.
#include "api/DspMorva.h"
#include "app/AppOptions.h"
#include "app/DomePictures.h"
#include "app/DomeScene.h"
#include "app/FramePacer.h"
#include "app/InputConnector.h"
#include "app/LevelReader.h"
#include "app/MeterAddresses.h"
#include "app/MeterLayout.h"
#include "app/PeakHold.h"
#include "app/RemoteViews.h"
#include "app/StopSignals.h"

#include <SFML/Graphics.hpp>

#include <X11/Xlib.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

const std::string kTitle = "domeGauge64";

// The API object lives until the window closes. It is deleted then, so that the JACK client is
// closed: a client that merely exits stays registered until the server notices, which stalls the
// server's graph for a second or more and makes its shutdown wait.
DspMorva* gMorva = nullptr;

void printRunning(bool running) {
    std::cout << "Morva is Running =" << (running ? 1 : 0) << std::endl;
}

// SFML aborts the program when it cannot reach a display; ask first and say what to do.
bool displayOpens() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        const char* name = std::getenv("DISPLAY");
        std::cerr << "domeGauge64: cannot open the X display ";
        if (name && *name) {
            std::cerr << "'" << name << "'";
        } else {
            std::cerr << "(DISPLAY is not set)";
        }
        std::cerr << "; run it on a desktop, or through scripts/run, which starts a virtual one" << std::endl;
        return false;
    }
    XCloseDisplay(display);
    return true;
}

// The usual title for the usual client; any other name is shown, so two meters can be told apart.
std::string titleFor(const std::string& clientName) {
    return clientName.empty() || clientName == kDefaultClientName ? kTitle : kTitle + " (" + clientName + ")";
}

// Counts the frames drawn, for measuring the display's cost; reported at exit when asked for.
class FrameCount {
public:
    FrameCount() : fReport(std::getenv("DOMEGAUGE_FRAME_STATS") != nullptr) {}
    void frameDrawn(Clock::time_point now) {
        fFirst = fFrames++ == 0 ? now : fFirst;
        fLast = now;
    }
    ~FrameCount() {
        if (fReport) {
            const double seconds = std::chrono::duration<double>(fLast - fFirst).count();
            std::fprintf(stderr, "frames drawn: %ld in %.3f s\n", fFrames, seconds);
        }
    }

private:
    bool fReport;
    long fFrames = 0;
    Clock::time_point fFirst;
    Clock::time_point fLast;
};

// Opens the JACK client under the asked name, starts the meter and says so; the name it got.
std::string startMeter(const AppOptions& options) {
    if (options.server) {
        // libjack joins the server this names whenever a client is opened without naming one.
        setenv("JACK_DEFAULT_SERVER", options.server->c_str(), 1);
    }
    gMorva = options.clientName ? new DspMorva(options.clientName->c_str(), false) : new DspMorva(false);
    const std::string asked = options.clientName.value_or(kDefaultClientName);
    const std::string given = gMorva->getClientName();
    if (!given.empty() && given != asked) {
        std::cout << "The JACK client name '" << asked << "' is taken: this meter runs as '" << given << "'"
                  << std::endl;
    }
    gMorva->start();
    printRunning(gMorva->isRunning());
    for (int i = 0; i < 64; ++i) {
        std::cout << "encAdd[" << i << "]='" << gMorva->getParamAddress(i) << "';" << std::endl;
    }
    if (options.connect && gMorva->isRunning()) {
        std::cout << connectMatchingOutputs(*options.connect, given, 64) << std::endl;
    }
    return given.empty() ? asked : given;
}

void stopMeter() {
    gMorva->stop();
    printRunning(gMorva->isRunning());
}

LevelReader levelReaderFor(const AppOptions& options) {
    return LevelReader(*gMorva, options.holdSeconds > 0.0
                                    ? std::optional<PeakHold>(std::chrono::duration_cast<Clock::duration>(
                                          std::chrono::duration<double>(options.holdSeconds)))
                                    : std::nullopt);
}

// For a rack machine without a display: the levels are read as often as the window would read
// them, for the remote views alone, until a stop signal comes.
int runWithoutWindow(const AppOptions& options, StopSignals& stopSignals) {
    const std::string clientName = startMeter(options);
    std::unique_ptr<RemoteViews> views = RemoteViews::start(options, clientName);
    const bool started = views != nullptr;
    if (started) {
        LevelReader levels = levelReaderFor(options);
        const int turnMs = std::max(1, 1000 / options.framesPerSecond);
        do {
            levels.read(*gMorva, Clock::now());
            views->publish(levels.snapshot());
        } while (!stopSignals.wait(turnMs));
        views.reset();
    }
    stopMeter();
    delete gMorva;
    gMorva = nullptr;
    return started ? 0 : 1;
}

int runWithWindow(const AppOptions& options, StopSignals& stopSignals) {
    if (!displayOpens()) {
        return 1;
    }
    // A software renderer (virtual displays, remote X) otherwise splits each frame of this small
    // window across a thread per core, whose wake-ups cost more than the drawing; a user's own
    // setting wins, and hardware drivers never read it.
    setenv("LP_NUM_THREADS", "0", 0);
    sf::RenderWindow window(sf::VideoMode(kWindowWidth, kWindowHeight, 32), kTitle, sf::Style::Default,
                            sf::ContextSettings());
    // The loop paces itself (FramePacer) and draws only what changed: vertical sync does nothing
    // on many displays (virtual ones, remote X), and SFML advises against using it together with
    // a pace of one's own.
    window.setVerticalSyncEnabled(false);

    DomePictures pictures;
    if (!pictures.loadRequired() || (options.holdSeconds > 0.0 && !pictures.loadHoldRings())) {
        return 1;
    }
    pictures.loadOptionalNote();

    const std::string clientName = startMeter(options);
    window.setTitle(titleFor(clientName));
    std::unique_ptr<RemoteViews> views;
    if (options.web || options.osc) {
        views = RemoteViews::start(options, clientName);
        if (!views) {
            stopMeter();
            delete gMorva;
            gMorva = nullptr;
            return 1;
        }
    }

    LevelReader levels = levelReaderFor(options);
    FramePacer pacer(options.framesPerSecond);
    FrameCount frames;
    DomeScene shown;
    while (window.isOpen()) {
        bool eventCame = false;
        bool closeRequested = stopSignals.wait(0);
        sf::Event event;
        while (window.pollEvent(event)) {
            eventCame = true;
            closeRequested = closeRequested || event.type == sf::Event::Closed;
        }
        if (closeRequested) {
            views.reset();
            stopMeter();
            window.close();
            break;
        }
        const Clock::time_point now = Clock::now();
        const DomeScene scene = levels.read(*gMorva, now);
        if (views) {
            views->publish(levels.snapshot());
        }
        if (pacer.shouldDraw(now, eventCame || scene != shown)) {
            pictures.draw(window, scene);
            window.display();
            shown = scene;
            pacer.frameDrawn(now);
            frames.frameDrawn(now);
        }
        std::this_thread::sleep_until(pacer.nextTurn(Clock::now()));
    }
    delete gMorva;
    gMorva = nullptr;
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // Ctrl-C or a TERM ends the program like a close request, so that the JACK client is closed
    // cleanly instead of dying in the middle of a cycle, which stalls the server for seconds.
    StopSignals stopSignals;
    const AppCommand command = parseAppOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (command.action == AppCommand::Action::help) {
        std::cout << appUsage();
        return 0;
    }
    if (command.action == AppCommand::Action::fail) {
        std::cerr << "domeGauge64: " << command.message << " (see --help)" << std::endl;
        return AppCommand::kBadOptionStatus;
    }
    return command.options.noWindow ? runWithoutWindow(command.options, stopSignals)
                                    : runWithWindow(command.options, stopSignals);
}
