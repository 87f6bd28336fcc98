/*
 * Draws the text of one scene in scene coordinates, leaving the scaling to the target's view. draw
 * runs a helper for each part the scene asks for, later ones over earlier ones, and draws nothing
 * until load has found and read the font. The levels are written straight under their speakers,
 * while the other texts are built as one string of lines and handed to drawPanel, which sizes a
 * plate to them and keeps it inside the scene.
 */
#include "display/DomeText.h"

#include "display/SystemFont.h"
#include "dome/MeterLayout.h"
#include "reading/OverLatch.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr unsigned kReadoutSize = 10;
constexpr unsigned kPanelSize = 12;
constexpr float kPanelPadding = 6.0f;
// Beside the speaker, clear of its symbol and of a quiet mark.
constexpr float kPanelGap = 12.0f;
constexpr float kSceneMargin = 2.0f;
// The over list's lines that fit the scene's height at the panels' size, beside its heading.
constexpr std::size_t kOverListLines = 24;

const sf::Color kPlate(40, 50, 70);
const sf::Color kPlateEdge(110, 140, 180);
const sf::Color kInk(226, 232, 242);
const sf::Color kOutline(6, 8, 12);

// Levels arrive as whole tenths, so -123 is handed on as -12.3 and the unit follows after a space.
std::string tenthsText(int tenths, const char* unit = "dB") {
    return OverLatch::signedTenths(static_cast<float>(tenths) / 10.0f) + " " + unit;
}

} // namespace

bool DomeText::load() {
    const auto file = findFontFile(kFamily);
    // The file is opened only when one was found; a failure of either step leaves fLoaded false,
    // and draw then returns at once.
    fLoaded = file && fFont.loadFromFile(*file);
    return fLoaded;
}

void DomeText::draw(sf::RenderTarget& target, const DomeScene& scene) {
    if (!fLoaded) {
        return;
    }
    if (scene.readouts) {
        drawReadouts(target, scene);
    }
    if (scene.overList) {
        drawOverList(target, scene);
    }
    // A negative index means no speaker is hovered; this check must stay ahead of drawHoverPanel,
    // which casts the index to unsigned and dereferences the placement.
    if (scene.hovered >= 0) {
        drawHoverPanel(target, scene);
    }
    if (scene.qrCode) {
        drawQrCaption(target);
    }
    if (scene.help) {
        drawHelp(target);
    }
}

void DomeText::drawReadouts(sf::RenderTarget& target, const DomeScene& scene) {
    sf::Text text("", fFont, kReadoutSize);
    text.setFillColor(kInk);
    text.setOutlineColor(kOutline);
    text.setOutlineThickness(1.0f);
    for (std::size_t n = 0; n < MeterPlacement::kInputs; ++n) {
        if (!fPlacement[n]) {
            continue;
        }
        const MeterPosition p = fPlacement[n]->at;
        text.setString(std::to_string(scene.wholeDb[n]));
        // Centred under the speaker's symbol; its number sits beside it.
        const sf::FloatRect bounds = text.getLocalBounds();
        // Text 20 wide under a speaker at x = 5 would start at -5, so it is moved to the margin at
        // 2.
        const float x =
            std::clamp(p.x - bounds.width / 2.0f, kSceneMargin, kWindowWidth - bounds.width - kSceneMargin);
        const float y = std::clamp(p.y + 6.0f, kSceneMargin, kWindowHeight - bounds.height - 4.0f);
        // Local bounds need not begin at 0, 0, so their offset is taken off to put the visible
        // glyphs where x and y say; whole pixels keep the small text sharp in an unscaled window.
        text.setPosition(std::round(x - bounds.left), std::round(y - bounds.top));
        target.draw(text);
    }
}

void DomeText::drawHoverPanel(sf::RenderTarget& target, const DomeScene& scene) {
    // Only a speaker can be hovered: SpeakerHit finds no other.
    const MeterPlacement::Meter& speaker = *fPlacement[static_cast<std::size_t>(scene.hovered)];
    const MeterPosition& p = speaker.at;
    const std::string lines = "speaker " + std::to_string(speaker.number) + "\nnow " +
                              tenthsText(scene.hoveredNowTenths) + "\nhighest " +
                              tenthsText(scene.hoveredHighestTenths, scene.truePeak ? "dBTP" : "dB") +
                              (scene.hoveredLastOver.empty() ? "" : "\nlast over " + scene.hoveredLastOver);
    // Right of the speaker, or left of it in the scene's right half, where there is room.
    const bool left = p.x > kWindowWidth / 2.0f;
    drawPanel(target, {left ? p.x - kPanelGap : p.x + kPanelGap, p.y},
              left ? Anchor::leftOf : Anchor::rightOf, lines);
}

void DomeText::drawHelp(sf::RenderTarget& target) {
    drawPanel(target, {kWindowWidth / 2.0f, 120.0f}, Anchor::centredOn,
              "R   reset every over ring\nclick   reset one speaker's ring\nD   every speaker's level\n"
              "O   the speakers that went over, and when\nQ   the web view's address as a QR code\n"
              "H or ?   these keys\nF11   full screen (Esc leaves)");
}

void DomeText::drawQrCaption(sf::RenderTarget& target) {
    drawPanel(target, {kWindowWidth / 2.0f, kWindowHeight - 18.0f}, Anchor::centredOn,
              fWebAddress.empty() ? "no web view: start the meter with --web PORT"
                                  : "web view: " + fWebAddress);
}
void DomeText::drawOverList(sf::RenderTarget& target, const DomeScene& scene) {
    // Nothing here sorts: scene.overs must already run from the most recent to the oldest for the
    // heading to hold and for the cut at kOverListLines to drop the oldest.
    std::string lines = scene.overs.empty() ? "no speaker went over" : "overs, the most recent first";
    const std::size_t shown = std::min(scene.overs.size(), kOverListLines);
    for (std::size_t i = 0; i < shown; ++i) {
        const OverLine& over = scene.overs[i];
        lines += "\nspeaker " + std::to_string(over.speaker) + "   " + std::to_string(over.count) +
                 (over.count == 1 ? " time" : " times") + "   highest " +
                 tenthsText(over.highestTenths, scene.truePeak ? "dBTP" : "dB") + "   last " + over.last +
                 (over.latched ? "   latched" : "");
    }
    // With 30 overs, 24 are listed and the last line counts the other 6.
    if (scene.overs.size() > shown) {
        lines += "\nand " + std::to_string(scene.overs.size() - shown) + " more";
    }
    drawPanel(target, {kWindowWidth / 2.0f, kWindowHeight / 2.0f}, Anchor::centredOn, lines);
}

void DomeText::drawPanel(sf::RenderTarget& target, sf::Vector2f at, Anchor anchor, const sf::String& lines) {
    sf::Text text(lines, fFont, kPanelSize);
    text.setFillColor(kInk);
    const sf::FloatRect bounds = text.getLocalBounds();
    const sf::Vector2f size(bounds.width + 2.0f * kPanelPadding, bounds.height + 2.0f * kPanelPadding);
    // Before clamping, a plate 112 wide starts at 188 when left of x = 300, at 300 when right of
    // it and at 244 when centred on it.
    const float wanted = anchor == Anchor::rightOf  ? at.x
                         : anchor == Anchor::leftOf ? at.x - size.x
                                                    : at.x - size.x / 2.0f;
    // std::clamp needs its lower bound not above its upper one, so the lines must leave the plate
    // at least two margins smaller than the scene each way.
    const float left = std::clamp(wanted, kSceneMargin, kWindowWidth - size.x - kSceneMargin);
    const float top = std::clamp(at.y - size.y / 2.0f, kSceneMargin, kWindowHeight - size.y - kSceneMargin);
    sf::RectangleShape plate(size);
    plate.setPosition(std::round(left), std::round(top));
    plate.setFillColor(kPlate);
    plate.setOutlineColor(kPlateEdge);
    plate.setOutlineThickness(1.0f);
    target.draw(plate);
    text.setPosition(std::round(left + kPanelPadding - bounds.left),
                     std::round(top + kPanelPadding - bounds.top));
    target.draw(text);
}
