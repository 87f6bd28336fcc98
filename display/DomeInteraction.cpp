/*
 * Turns window events and meter readings into the state that the next frame shows. Events flip
 * display flags, move the remembered pointer or reset latches; fullscreen changes go back to the
 * caller as a request. Each turn, update feeds the readings to the latches and keeps the bands,
 * and describe then copies the result into a scene without changing anything here. Clicks and
 * hovering are both tested against the bands of the last update.
 */
#include "display/DomeInteraction.h"

#include "dome/SpeakerHit.h"
#include "processing/MeterKernels.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

// Decibels as a whole number of tenths, rounded to the nearest: -3.26 becomes -33, to be read as
// -3.3 dB.
int tenths(float db) {
    return static_cast<int>(std::lround(db * 10.0f));
}

} // namespace

// Both deadlines are counted from the start of the audio and stay fixed; update only compares the
// turn's time with them.
DomeInteraction::DomeInteraction(float overThresholdDb, Clock::time_point audioStarted,
                                 const MeterPlacement& placement, bool truePeak)
    : fPlacement(placement), fOvers(overThresholdDb, truePeak),
      fSweepEnds(audioStarted + OverLatch::startSweepFor(overThresholdDb)),
      fFallEnds(audioStarted + OverLatch::startSweepFor(kMeterFloorDb)) {}

void DomeInteraction::pointAt(sf::Vector2i pixel, const sf::RenderWindow& window) {
    fMouse = window.mapPixelToCoords(pixel);
    fMouseInside = true;
}

DomeInteraction::WindowRequest DomeInteraction::handle(const sf::Event& event,
                                                       const sf::RenderWindow& window) {
    switch (event.type) {
    case sf::Event::KeyPressed:
        switch (event.key.code) {
        case sf::Keyboard::R:
            fOvers.resetAll();
            break;
        case sf::Keyboard::D:
            fReadouts = !fReadouts;
            break;
        case sf::Keyboard::H:
            fHelp = !fHelp;
            break;
        case sf::Keyboard::Q:
            fQrCode = !fQrCode;
            break;
        case sf::Keyboard::O:
            fOverList = !fOverList;
            break;
        case sf::Keyboard::F11:
            return WindowRequest::toggleFullscreen;
        case sf::Keyboard::Escape:
            fHelp = false;
            return WindowRequest::leaveFullscreen;
        default:
            break;
        }
        break;
    case sf::Event::TextEntered:
        // '?' is a shifted key on most layouts: its text, not its key code, says what was typed.
        if (event.text.unicode == '?') {
            fHelp = !fHelp;
        }
        break;
    case sf::Event::MouseMoved:
        pointAt({event.mouseMove.x, event.mouseMove.y}, window);
        break;
    case sf::Event::MouseLeft:
        fMouseInside = false;
        break;
    case sf::Event::MouseButtonPressed:
        if (event.mouseButton.button == sf::Mouse::Left) {
            // The press carries its own position, so the hit test does not depend on an earlier
            // move event. A press that hits no speaker resets nothing.
            pointAt({event.mouseButton.x, event.mouseButton.y}, window);
            if (const auto speaker = speakerAt(fMouse.x, fMouse.y, fBands, fPlacement)) {
                fOvers.reset(*speaker);
            }
        }
        break;
    default:
        break;
    }
    return WindowRequest::none;
}

void DomeInteraction::update(const std::array<float, 64>& levelsDb, const std::array<float, 64>& highestDb,
                             const std::array<int, 64>& bands, Clock::time_point now) {
    // The two deadlines are compared on the steady clock, which has no time of day; the wall
    // clock's time goes in separately.
    fOvers.update(levelsDb, highestDb, now >= fSweepEnds, now >= fFallEnds, wallNow());
    fBands = bands;
}

void DomeInteraction::describeOverList(DomeScene& scene) const {
    std::vector<std::size_t> speakers(OverLatch::kSpeakers);
    std::iota(speakers.begin(), speakers.end(), 0);
    // Speakers without a place must go here, as the loop below dereferences their placement. If
    // channels 3, 7 and 12 last went over at 10:05, 10:07 and 10:05, the list reads 7, 3, 12.
    std::erase_if(speakers, [this](std::size_t n) { return fOvers.overCount(n) == 0 || !fPlacement[n]; });
    // The most recent first; a tie (one reading over on two speakers) in channel order.
    std::stable_sort(speakers.begin(), speakers.end(), [this](std::size_t a, std::size_t b) {
        return fOvers.latestExcursion(a).start > fOvers.latestExcursion(b).start;
    });
    for (std::size_t n : speakers) {
        scene.overs.push_back({fPlacement[n]->number, fOvers.overCount(n), tenths(fOvers.highestOver(n)),
                               clockLocalTime(fOvers.latestExcursion(n).start), fOvers.latched(n)});
    }
}

void DomeInteraction::describe(DomeScene& scene) const {
    // The web view serves without a JACK server too: its address is worth showing all the same.
    scene.qrCode = fQrCode;
    if (!scene.running) {
        return;
    }
    for (std::size_t n = 0; n < scene.over.size(); ++n) {
        scene.over[n] = fOvers.latched(n);
    }
    // The last position is kept when the pointer leaves the window, so without the flag the panel
    // would stay up.
    if (const auto speaker =
            fMouseInside ? speakerAt(fMouse.x, fMouse.y, fBands, fPlacement) : std::nullopt) {
        scene.hovered = static_cast<int>(*speaker);
        scene.hoveredNowTenths = tenths(fOvers.levelNow(*speaker));
        scene.hoveredHighestTenths = tenths(fOvers.highestSinceReset(*speaker));
        // An excursion is read only when one was counted; otherwise hoveredLastOver stays as the
        // scene had it.
        if (fOvers.overCount(*speaker) > 0) {
            scene.hoveredLastOver = clockLocalTime(fOvers.latestExcursion(*speaker).start);
        }
    }
    scene.overList = fOverList;
    if (fOverList) {
        describeOverList(scene);
    }
    scene.readouts = fReadouts;
    scene.truePeak = fOvers.truePeak();
    // With the readouts off the condition fails at once and wholeDb is left untouched.
    for (std::size_t n = 0; fReadouts && n < scene.wholeDb.size(); ++n) {
        // A true peak has no fall of its own to show: the readout is the last reading's.
        scene.wholeDb[n] =
            static_cast<int>(std::lround(fOvers.truePeak() ? fOvers.reading(n) : fOvers.levelNow(n)));
    }
    scene.help = fHelp;
}
