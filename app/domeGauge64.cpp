// domeGauge64: the levels of the 64 JACK inputs as marks over a plan of the dome.
#include "api/DspMorva.h"
#include "app/AppOptions.h"
#include "app/DomePictures.h"
#include "app/DomeScene.h"
#include "app/FramePacer.h"
#include "app/InputConnector.h"
#include "app/LevelBands.h"
#include "app/MeterAddresses.h"
#include "app/MeterLayout.h"
#include "app/MeterPlacement.h"
#include "app/PeakHold.h"
#include "app/StopSignals.h"
#include "layout/LayoutFileReader.h"

#include <SFML/Graphics.hpp>

#include <X11/Xlib.h>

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

// Every meter's level as one frame would show it, read once per loop turn.
class LevelReader {
public:
    LevelReader(const DspMorva& morva, const MeterPlacement& placement, std::optional<PeakHold> hold)
        : fIndices(parameterIndices(morva, placement)), fHold(std::move(hold)) {}

    DomeScene read(const DspMorva& morva, Clock::time_point now) {
        DomeScene scene;
        scene.running = morva.isRunning();
        if (!scene.running) {
            return scene;
        }
        for (std::size_t n = 0; n < fIndices.size(); ++n) {
            scene.bands[n] = fIndices[n] < 0 ? 0 : levelBand(morva.getParamValue(fIndices[n]));
        }
        if (fHold) {
            fHold->update(now, scene.bands);
            for (std::size_t n = 0; n < fIndices.size(); ++n) {
                scene.held[n] = fHold->held(n);
            }
        }
        return scene;
    }

private:
    // Each meter's parameter index, found once: reading by address searches the whole table, 64
    // times a turn. A meter without a parameter or without a speaker (-1) shows no mark.
    static std::array<int, 64> parameterIndices(const DspMorva& morva, const MeterPlacement& placement) {
        const std::array<std::string, 64> addresses = meterAddresses();
        std::array<int, 64> indices;
        indices.fill(-1);
        for (int i = 0; i < morva.getParamsCount(); ++i) {
            for (std::size_t n = 0; n < addresses.size(); ++n) {
                if (placement[n] && addresses[n] == morva.getParamAddress(i)) {
                    indices[n] = i;
                }
            }
        }
        return indices;
    }

    std::array<int, 64> fIndices;
    std::optional<PeakHold> fHold;
};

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

int run(const AppOptions& options, const MeterPlacement& placement, StopSignals& stopSignals) {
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

    DomePictures pictures(placement);
    if (!pictures.loadRequired() || (options.holdSeconds > 0.0 && !pictures.loadHoldRings())) {
        return 1;
    }
    pictures.loadOptionalNote();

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
    window.setTitle(titleFor(given.empty() ? asked : given));

    gMorva->start();
    printRunning(gMorva->isRunning());
    for (int i = 0; i < 64; ++i) {
        std::cout << "encAdd[" << i << "]='" << gMorva->getParamAddress(i) << "';" << std::endl;
    }
    if (options.connect && gMorva->isRunning()) {
        std::cout << connectMatchingOutputs(*options.connect, given, 64) << std::endl;
    }

    LevelReader levels(*gMorva, placement,
                       options.holdSeconds > 0.0
                           ? std::optional<PeakHold>(std::chrono::duration_cast<Clock::duration>(
                                 std::chrono::duration<double>(options.holdSeconds)))
                           : std::nullopt);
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
            gMorva->stop();
            printRunning(gMorva->isRunning());
            window.close();
            break;
        }
        const Clock::time_point now = Clock::now();
        const DomeScene scene = levels.read(*gMorva, now);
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
    MeterPlacement placement;
    if (command.options.layoutFile) {
        LayoutReading reading = readLayoutFile(*command.options.layoutFile);
        if (!reading.layout) {
            std::cerr << "domeGauge64: --layout: " << reading.refusal << std::endl;
            return AppCommand::kBadOptionStatus;
        }
        placement = MeterPlacement(std::move(*reading.layout));
    }
    return run(command.options, placement, stopSignals);
}
