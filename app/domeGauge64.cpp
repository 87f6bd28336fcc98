// domeGauge64: the levels of the 64 JACK inputs as marks over a plan of the dome.
#include "app/AppOptions.h"
#include "app/RemoteViews.h"
#include "audio/ClientCloser.h"
#include "audio/PipeWireJack.h"
#include "audio/jackaudio.h"
#include "cli/ClearSignal.h"
#include "cli/JackNames.h"
#include "cli/StopSignals.h"
#include "display/DomeInteraction.h"
#include "display/DomePictures.h"
#include "display/DomeText.h"
#include "display/DomeWindow.h"
#include "display/FrameCheck.h"
#include "display/FrameDamage.h"
#include "display/FramePacer.h"
#include "display/FramePresenter.h"
#include "display/QrPanel.h"
#include "display/WindowWait.h"
#include "dome/MeterAddresses.h"
#include "dome/MeterLayout.h"
#include "dome/MeterPlacement.h"
#include "layout/LayoutFileReader.h"
#include "processing/MeterKernels.h"
#include "reading/DomeScene.h"
#include "reading/LevelReader.h"
#include "reading/MeterFacade.h"
#include "reading/OverLatch.h"
#include "reading/OverLog.h"
#include "reading/PeakHold.h"
#include "session/InputConnector.h"
#include "session/ServerRejoin.h"

#include <SFML/Graphics.hpp>

#include <X11/Xlib.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>

namespace {

using Clock = std::chrono::steady_clock;

const std::string kTitle = "domeGauge64";

// The API object lives until the window closes. It is deleted then, so that the JACK client is
// closed: a client that merely exits stays registered until the server notices, which stalls the
// server's graph for a second or more and makes its shutdown wait.
MeterFacade* gMorva = nullptr;

// "Morva is Running =1" when the meter starts and "=0" when it stops, whether it ran or not. Under
// --reconnect the line follows the meter instead: "=1" each time it comes to run on a server and
// "=0" each time it stops running, in order, and nothing before it has found a server.
class RunningLine {
public:
    void followRejoins() {
        fFollowing = true;
        fShown = false;
    }
    void show(bool running) {
        if (!fFollowing || fShown != running) {
            std::cout << "Morva is Running =" << (running ? 1 : 0) << std::endl;
            fShown = running;
        }
    }

private:
    bool fFollowing = false;
    bool fShown = false;
};
RunningLine gRunningLine;

using DisplayConnection = std::unique_ptr<Display, int (*)(Display*)>;

// SFML aborts the program when it cannot reach a display; ask first and say what to do. The
// connection is kept until the window exists: an X server that resets when its last client leaves
// (Xvfb by default, some VNC and kiosk servers) would otherwise be resetting when SFML connects.
DisplayConnection openDisplay() {
    DisplayConnection display(XOpenDisplay(nullptr), XCloseDisplay);
    if (!display) {
        const char* name = std::getenv("DISPLAY");
        std::cerr << "domeGauge64: cannot open the X display ";
        if (name && *name) {
            std::cerr << "'" << name << "'";
        } else {
            std::cerr << "(DISPLAY is not set)";
        }
        std::cerr << "; run it on a desktop, or through scripts/run, which starts a virtual one" << std::endl;
    }
    return display;
}

// The usual title for the usual client; any other name is shown, so two meters can be told apart.
std::string titleFor(const std::string& clientName) {
    return clientName.empty() || clientName == kDefaultClientName ? kTitle : kTitle + " (" + clientName + ")";
}

// Counts the frames drawn, for measuring the display's cost; reported at exit when asked for.
class FrameCount {
public:
    explicit FrameCount(const FramePresenter& presenter)
        : fReport(std::getenv("DOMEGAUGE_FRAME_STATS") != nullptr), fPresenter(presenter) {}
    // `rectangles`: how many parts a frame drawn in part was drawn in.
    void frameDrawn(Clock::time_point now, bool whole, std::size_t rectangles) {
        fFirst = fFrames++ == 0 ? now : fFirst;
        fLast = now;
        fPartial += whole ? 0 : 1;
        fSeveral += !whole && rectangles > 1 ? 1 : 0;
    }
    ~FrameCount() {
        if (fReport) {
            const double seconds = std::chrono::duration<double>(fLast - fFirst).count();
            std::fprintf(stderr, "frames drawn: %ld in %.3f s\n", fFrames, seconds);
            std::fprintf(stderr, "frames presented as: %s; %ld of them in part, %ld in several rectangles\n",
                         std::string(fPresenter.pathName()).c_str(), fPartial, fSeveral);
        }
    }

private:
    bool fReport;
    const FramePresenter& fPresenter;
    long fFrames = 0;
    long fPartial = 0;
    long fSeveral = 0;
    Clock::time_point fFirst;
    Clock::time_point fLast;
};

// Opens the JACK client under the asked name, starts the meter and says so; the name it got. With
// --reconnect the meter is made by `rejoin`, which then keeps it on its server.
std::string startMeter(const AppOptions& options, StopSignals& stopSignals,
                       std::optional<ServerRejoin>& rejoin) {
    // From here on a stop closes the JACK client cleanly, in the reading loop.
    stopSignals.deferStops();
    if (options.server && runsOnPipeWire()) {
        std::cerr << "domeGauge64: --server is ignored under PipeWire, whose JACK joins the PipeWire daemon "
                     "that PIPEWIRE_REMOTE names (default pipewire-0)"
                  << std::endl;
    }
    if (options.server) {
        // libjack joins the server this names whenever a client is opened without naming one.
        setenv("JACK_DEFAULT_SERVER", options.server->c_str(), 1);
    }
    if (options.reconnect) {
        gRunningLine.followRejoins();
        rejoin.emplace(options.clientName, options.truePeak, options.verbose);
        gMorva = rejoin->openMeter();
    } else {
        auto* driver = new jackaudio(false);
        driver->setPortLines(options.verbose);
        gMorva = new MeterFacade(driver, options.clientName ? options.clientName->c_str() : nullptr,
                                 options.truePeak);
    }
    const std::string asked = options.clientName.value_or(kDefaultClientName);
    const std::string given = gMorva->getClientName();
    if (!given.empty() && given != asked) {
        std::cout << "The JACK client name '" << asked << "' is taken: this meter runs as '" << given << "'"
                  << std::endl;
    }
    gMorva->start();
    gRunningLine.show(gMorva->isRunning());
    // The meters' addresses are fixed tokens that read like memory addresses: a journal is better
    // without 64 of them at every start.
    for (int i = 0; options.verbose && i < 64; ++i) {
        std::cout << "encAdd[" << i << "]='" << gMorva->getParamAddress(i) << "';" << std::endl;
    }
    if (options.connect && gMorva->isRunning()) {
        std::cout << connectMatchingOutputs(*options.connect, given, 64) << std::endl;
    }
    return given.empty() ? asked : given;
}

// What the session does with its overs besides showing them; shared by the reading loops.
struct OverKeeping {
    LatchClears& clears;          // asked for from elsewhere than the window
    std::unique_ptr<OverLog> log; // none without --over-log

    // After each update of the latches.
    void turn(OverLatch& overs) {
        overs.resetChannels(clears.take());
        if (log) {
            log->update(overs);
        }
    }
};

// How long the exit waits for the server to take the meter's stop. A server whose process stands
// still (stopped by a signal or a debugger) never answers it, and the exit must not wait with it.
constexpr auto kStopAtExit = std::chrono::milliseconds(1000);

// Stops the meter, says which speakers went over and that it stopped, and closes the JACK client;
// a server that does not take the stop in time is left with it, and the client is not closed.
void stopMeter(const OverLatch& overs, OverKeeping& keeping) {
    MeterFacade* meter = std::exchange(gMorva, nullptr);
    const ClientCloser stopping([meter] { meter->stop(); });
    const bool stopped = stopping.closedWithin(kStopAtExit);
    if (keeping.log) {
        keeping.log->finish(overs);
    }
    std::cout << overs.report();
    if (!stopped) {
        std::cerr << "domeGauge64: the JACK server did not answer the meter's stop within "
                  << kStopAtExit.count() << " ms; ending without closing its client" << std::endl;
        gRunningLine.show(false);
        return; // the meter stays with the stop that waits for the server
    }
    gRunningLine.show(meter->isRunning());
    delete meter;
}

// Nothing on the dome moves: every level rests on the floor (or no audio runs, and none shows), so
// the scene can change only with a new sound, a hold's end or the user.
bool atRest(const DomeScene& scene, const std::array<float, 64>& levelsDb) {
    return !scene.running ||
           std::all_of(levelsDb.begin(), levelsDb.end(), [](float db) { return db <= kMeterFloorDb; });
}

LevelReader levelReaderFor(const AppOptions& options, const MeterPlacement& placement) {
    return LevelReader(*gMorva, placement,
                       options.holdSeconds > 0.0
                           ? std::optional<PeakHold>(std::chrono::duration_cast<Clock::duration>(
                                 std::chrono::duration<double>(options.holdSeconds)))
                           : std::nullopt);
}

// For a rack machine without a display: the levels are read for the remote views alone, until a
// stop signal comes.
int runWithoutWindow(const AppOptions& options, const MeterPlacement& placement, StopSignals& stopSignals,
                     OverKeeping& keeping) {
    std::optional<ServerRejoin> rejoin;
    const std::string clientName = startMeter(options, stopSignals, rejoin);
    if (keeping.log) {
        keeping.log->runsAs(clientName);
    }
    OverLatch overs(options.overThresholdDb, options.truePeak);
    std::unique_ptr<RemoteViews> views = RemoteViews::start(options, clientName, placement, keeping.clears);
    const bool started = views != nullptr;
    if (started) {
        LevelReader levels = levelReaderFor(options, placement);
        const Clock::time_point audioStarted = Clock::now();
        const Clock::time_point sweepEnds = audioStarted + OverLatch::startSweepFor(options.overThresholdDb);
        const Clock::time_point fallEnds = audioStarted + OverLatch::startSweepFor(kMeterFloorDb);
        // Ten milliseconds: well within the web view's frame and OSC's, which look at what the
        // turns leave; reading 64 levels costs next to nothing.
        constexpr int kTurnMs = 10;
        std::array<float, 64> levelsDb{};
        std::array<float, 64> highestDb{};
        do {
            const Clock::time_point now = Clock::now();
            if (rejoin && rejoin->update(gMorva, now)) {
                gRunningLine.show(gMorva->isRunning());
            }
            const DomeScene scene = levels.read(*gMorva, now, levelsDb, highestDb);
            if (scene.running) {
                overs.update(levelsDb, highestDb, now >= sweepEnds, now >= fallEnds, wallNow());
            }
            keeping.turn(overs);
            views->publish(scene, levelsDb, highestDb, overs, now);
        } while (!stopSignals.wait(kTurnMs));
        views.reset();
    }
    stopMeter(overs, keeping);
    return started ? 0 : 1;
}

int runWithWindow(const AppOptions& options, const MeterPlacement& placement, StopSignals& stopSignals,
                  OverKeeping& keeping) {
    DisplayConnection displayCheck = openDisplay();
    if (!displayCheck) {
        return 1;
    }
    // A software renderer (virtual displays, remote X) otherwise splits each frame of this small
    // window across a thread per core, whose wake-ups cost more than the drawing; a user's own
    // setting wins, and hardware drivers never read it.
    setenv("LP_NUM_THREADS", "0", 0);
    DomeWindow dome({options.windowWidth, options.windowHeight}, options.fullscreen, kTitle);
    sf::RenderWindow& window = dome.window();
    displayCheck.reset(); // the window's own connection keeps the server from resetting now

    DomePictures pictures(placement);
    if (!pictures.loadRequired() || (options.holdSeconds > 0.0 && !pictures.loadHoldRings())) {
        // SFML has named the file; say where it was looked for and how to get there.
        std::error_code ignored;
        std::cerr << "domeGauge64: the pictures are looked for in "
                  << (std::filesystem::current_path(ignored) / "images").string()
                  << "/; start the program from the build folder (cd build && ./app/domeGauge64), or use the "
                     "installed domeGauge64 command"
                  << std::endl;
        return 1;
    }
    pictures.loadOptional();
    pictures.fit(dome.sceneArea());
    DomeText text(placement);
    if (!text.load()) {
        std::cerr << "domeGauge64: the font '" << DomeText::kFamily
                  << "' is not installed (package fonts-dejavu-core): the window shows no readouts"
                  << std::endl;
    }

    std::optional<ServerRejoin> rejoin;
    const std::string clientName = startMeter(options, stopSignals, rejoin);
    dome.setTitle(titleFor(clientName));
    if (keeping.log) {
        keeping.log->runsAs(clientName);
    }
    DomeInteraction interaction(options.overThresholdDb, Clock::now(), placement, options.truePeak);
    std::unique_ptr<RemoteViews> views;
    if (options.web || options.osc || options.oscListen) {
        views = RemoteViews::start(options, clientName, placement, keeping.clears);
        if (!views) {
            stopMeter(interaction.overs(), keeping);
            return 1;
        }
    }
    const std::string phoneAddress = views ? views->phoneAddress() : std::string();
    text.setWebAddress(phoneAddress);
    const QrPanel qrCode(phoneAddress);

    LevelReader levels = levelReaderFor(options, placement);
    FramePacer pacer(options.framesPerSecond);
    FramePresenter presenter;
    presenter.attach(window);
    FrameCount frames(presenter);
    FrameCheck check;
    DomeScene shown;
    std::array<float, 64> levelsDb{};
    std::array<float, 64> highestDb{};
    // Something besides the scene changed what the window shows since the last frame (a window
    // event: a resize, an uncovered window; the background sharpened): it wants a frame as much
    // as a level does, even when it came too soon after the last one to be drawn at once.
    bool frameWanted = false;
    // When the scene was last fitted to the window: the background is sharpened to a new size
    // once the size has held this long, not at every step of a drag.
    Clock::time_point fitted = Clock::now();
    constexpr Clock::duration kSizeHolds = std::chrono::milliseconds(250);
    while (window.isOpen()) {
        bool closeRequested = stopSignals.wait(0);
        // A drag resizes the window at every step: the scene is fitted once a turn, to the last
        // size.
        bool refit = false;
        sf::Event event;
        while (window.pollEvent(event)) {
            frameWanted = true;
            closeRequested = closeRequested || event.type == sf::Event::Closed;
            refit = dome.handle(event) || refit;
            switch (interaction.handle(event, window)) {
            case DomeInteraction::WindowRequest::toggleFullscreen:
                dome.toggleFullscreen();
                presenter.attach(window);
                refit = true;
                break;
            case DomeInteraction::WindowRequest::leaveFullscreen:
                dome.leaveFullscreen();
                presenter.attach(window);
                refit = true;
                break;
            case DomeInteraction::WindowRequest::none:
                break;
            }
        }
        if (refit) {
            pictures.fit(dome.sceneArea());
            fitted = Clock::now();
        }
        if (closeRequested) {
            views.reset();
            stopMeter(interaction.overs(), keeping);
            window.close();
            break;
        }
        const Clock::time_point now = Clock::now();
        if (now - fitted >= kSizeHolds && pictures.sharpen()) {
            frameWanted = true;
        }
        if (rejoin && rejoin->update(gMorva, now)) {
            gRunningLine.show(gMorva->isRunning());
        }
        DomeScene scene = levels.read(*gMorva, now, levelsDb, highestDb);
        if (scene.running) {
            interaction.update(levelsDb, highestDb, scene.bands, now);
        }
        keeping.turn(interaction.overs());
        interaction.describe(scene);
        if (views) {
            views->publish(scene, levelsDb, highestDb, interaction.overs(), now);
        }
        if (pacer.shouldDraw(now, frameWanted || scene != shown)) {
            const auto drawWhole = [&] {
                pictures.draw(window, scene);
                if (scene.qrCode) {
                    qrCode.draw(window);
                }
                text.draw(window, scene);
            };
            const sf::Vector2u size = window.getSize();
            const sf::IntRect everything(0, 0, static_cast<int>(size.x), static_cast<int>(size.y));
            // Anything but a changed scene (an event, a sharper background, a frame gone stale, the
            // first) is drawn whole: the window's pixels may then be anything.
            FrameDamage damage = frameDamage(shown, scene, placement, dome.sceneArea(), size);
            const bool whole = !presenter.canDrawInPart(window) || !pictures.drawableInPart() ||
                               frameWanted || damage.whole || now - fitted < kSizeHolds;
            if (!whole && damage.areas.empty()) {
                // Nothing that shows changed (a frame gone stale): the buffer holds the frame shown,
                // and showing it again repaints a window that was covered.
                damage.areas.assign(1, everything);
            } else if (whole) {
                drawWhole();
                damage.areas.assign(1, everything);
            } else {
                // The rectangles are disjoint: each pixel is drawn once, from the background up.
                for (const sf::IntRect& area : damage.areas) {
                    presenter.clip(window, area);
                    drawWhole();
                }
                check.compare(window, drawWhole);
            }
            presenter.present(window, damage.areas, now - fitted >= kSizeHolds);
            shown = scene;
            frameWanted = false;
            pacer.frameDrawn(now);
            frames.frameDrawn(now, whole, damage.areas.size());
        }
        const Clock::time_point beat = pacer.nextTurn(Clock::now());
        // A still dome sleeps on the window's connection instead of turning: the user wakes it at
        // once, and a new sound is seen within a frame interval.
        if (!frameWanted && scene == shown && now - fitted >= kSizeHolds && atRest(scene, levelsDb)) {
            sleepOnWindow(window, pacer.stillUntil(Clock::now()), beat);
        } else {
            std::this_thread::sleep_until(beat);
        }
    }
    return 0;
}

// Each speaker's label as the plan shows it, for the log's lines.
std::array<std::string, 64> speakerLabels(const MeterPlacement& placement) {
    std::array<std::string, 64> labels;
    for (std::size_t n = 0; n < labels.size(); ++n) {
        labels[n] = placement[n] ? std::to_string(placement[n]->number) : std::to_string(n);
    }
    return labels;
}

// The installed launcher and scripts/run name the folder that holds images/ in DOMEGAUGE_DATA_DIR
// instead of changing into it, so that a relative path on the command line means the caller's
// folder; the program enters it only once every option that names a file has been read.
bool enterDataFolder() {
    const char* folder = std::getenv("DOMEGAUGE_DATA_DIR");
    if (folder == nullptr || *folder == '\0') {
        return true;
    }
    std::error_code error;
    std::filesystem::current_path(folder, error);
    if (error) {
        std::cerr << "domeGauge64: cannot enter the data folder '" << folder
                  << "' (DOMEGAUGE_DATA_DIR): " << error.message() << std::endl;
    }
    return !error;
}

} // namespace

int main(int argc, char** argv) {
    // Before any thread starts, so that none but its own takes the signal.
    LatchClears clears;
    ClearSignal clearSignal([&clears] { clears.clearAll(); });
    // Once the JACK client opens, Ctrl-C or a TERM ends the program like a close request, so that
    // the client is closed cleanly instead of dying in the middle of a cycle, which stalls the
    // server for seconds; before, they end it at once.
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
    if (const auto problem = command.options.server ? std::nullopt : environmentServerProblem()) {
        std::cerr << "domeGauge64: " << *problem << std::endl;
        return 1;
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
    if (!enterDataFolder()) {
        return 1;
    }
    OverKeeping keeping{clears, nullptr};
    if (command.options.overLog) {
        std::string failure;
        keeping.log = OverLog::open(*command.options.overLog, speakerLabels(placement), failure);
        if (!keeping.log) {
            std::cerr << "domeGauge64: --over-log: " << failure << std::endl;
            return AppCommand::kBadOptionStatus;
        }
    }
    return command.options.noWindow ? runWithoutWindow(command.options, placement, stopSignals, keeping)
                                    : runWithWindow(command.options, placement, stopSignals, keeping);
}
