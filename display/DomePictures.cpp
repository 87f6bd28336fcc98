#include "display/DomePictures.h"

#include "display/QuadBatch.h"
#include "dome/LevelBands.h"
#include "dome/MeterLayout.h"
#include "dome/OverlayPictures.h"
#include "painting/LayoutPlan.h"

#include <filesystem>

DomePictures::Picture DomePictures::load(const char* file) {
    sf::Image picture;
    if (!picture.loadFromFile(file)) {
        return std::nullopt;
    }
    return fAtlas.add(std::move(picture));
}

DomePictures::Picture DomePictures::loadIfPresent(const char* file) {
    std::error_code error;
    return std::filesystem::exists(file, error) ? load(file) : std::nullopt;
}

bool DomePictures::loadRequired() {
    const sf::Vector2u window(kWindowWidth, kWindowHeight);
    const bool background =
        fPlacement.layout() ? fBackground.load(paintLayoutPlan(*fPlacement.layout()).toImage(true), window)
                            : fBackground.load(kBackgroundPicture, window);
    if (!background) {
        return false;
    }
    if (fPlacement.layout()) {
        fLabels.load(paintLayoutLabels(*fPlacement.layout()).toImage(false));
        fLabelsPicture = fAtlas.add(fLabels.picture());
    }
    for (std::size_t b = 0; b < fBands.size(); ++b) {
        if (!(fBands[b] = load(kBandPictures[b].file))) {
            return false;
        }
    }
    return true;
}

bool DomePictures::loadHoldRings() {
    for (std::size_t r = 0; r < fRings.size(); ++r) {
        if (!(fRings[r] = load(kHoldRingPictures[r].file))) {
            return false;
        }
    }
    return true;
}

void DomePictures::loadOptional() {
    fNote = loadIfPresent(kNoServerNote.file);
    // A layout's numbers were painted with its plan; the file holds the built-in dome's.
    if (!fPlacement.layout() && fLabels.loadIfPresent(kSpeakerLabelsPicture)) {
        fLabelsPicture = fAtlas.add(fLabels.picture());
    }
    fOverRing = loadIfPresent(kOverRingPicture.file);
}

void DomePictures::fit(sf::IntRect sceneArea) {
    fBackground.fit(sceneArea);
    fAtlas.setSmooth(sceneArea.width != kWindowWidth || sceneArea.height != kWindowHeight);
}

void DomePictures::draw(sf::RenderTarget& target, const DomeScene& scene) {
    fBackground.draw(target);
    fDrawCalls = 1;
    // Packed at the first frame, once every picture the window will show is loaded.
    if (fAtlas.stale() && !fAtlas.pack()) {
        return;
    }
    QuadBatch batch(target);
    const sf::Texture& atlas = fAtlas.texture();
    const auto drawAt = [&](PictureAtlas::Cell picture, sf::Vector2f at) {
        batch.add(atlas, fAtlas.area(picture), at);
    };
    const auto drawCentred = [&](PictureAtlas::Cell picture, const BandPicture& place, MeterPosition at) {
        const float d = static_cast<float>(place.offset);
        drawAt(picture, {at.x - d, at.y - d});
    };
    if (!scene.running) {
        // Without running audio the meter was never initialised and its zones claim 0 dB: show
        // no marks rather than a full-scale display of nothing. With no marks the background's
        // own numbers read, and need no overlay.
        if (fNote) {
            drawAt(*fNote, {static_cast<float>(kNoServerNote.x), static_cast<float>(kNoServerNote.y)});
        }
    } else {
        for (std::size_t n = 0; n < MeterPlacement::kInputs; ++n) {
            if (!fPlacement[n]) {
                continue;
            }
            const MeterPosition at = fPlacement[n]->at;
            if (const int ring = scene.held[n]; ring >= 2 && fRings[ring - 2]) {
                drawCentred(*fRings[ring - 2], kHoldRingPictures[ring - 2], at);
            }
            if (const int band = scene.bands[n]) {
                drawCentred(*fBands[band - 1], kBandPictures[band - 1], at);
            }
        }
        for (std::size_t n = 0; fOverRing && n < MeterPlacement::kInputs; ++n) {
            if (scene.over[n] && fPlacement[n]) {
                drawCentred(*fOverRing, kOverRingPicture, fPlacement[n]->at);
            }
        }
        if (fLabelsPicture) {
            const sf::IntRect cell = fAtlas.area(*fLabelsPicture);
            for (const sf::IntRect& tile : fLabels.tiles()) {
                batch.add(atlas, {cell.left + tile.left, cell.top + tile.top, tile.width, tile.height},
                          {static_cast<float>(tile.left), static_cast<float>(tile.top)});
            }
        }
    }
    batch.flush();
    fDrawCalls += batch.drawCalls();
}
