/*
 * Loads the dome's pictures and draws a scene from them in layers: background, hold rings and
 * level bands, over rings, then speaker numbers. Loading fails as a whole without the background
 * or a band, while flags kept at loading tell draw whether it may use the note and the rings.
 * Loading comes first, then fit for the scene's area, then draw for each frame.
 */
#include "display/DomePictures.h"

#include "display/QuadBatch.h"
#include "dome/LevelBands.h"
#include "dome/MeterLayout.h"
#include "dome/OverlayPictures.h"
#include "painting/LayoutPlan.h"

#include <filesystem>

// The sprite keeps a pointer to the texture, so a loaded picture must stay where it is in memory.
bool DomePictures::Picture::load(const char* file) {
    if (!texture.loadFromFile(file)) {
        return false;
    }
    sprite.setTexture(texture, true);
    return true;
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
    }
    for (std::size_t b = 0; b < fBands.size(); ++b) {
        if (!fBands[b].load(kBandPictures[b].file)) {
            return false;
        }
    }
    return true;
}

bool DomePictures::loadHoldRings() {
    for (std::size_t r = 0; r < fRings.size(); ++r) {
        if (!fRings[r].load(kHoldRingPictures[r].file)) {
            return false;
        }
    }
    // Set only once every ring has loaded, so draw never picks from an incomplete set.
    fRingsLoaded = true;
    return true;
}

bool DomePictures::Picture::loadIfPresent(const char* file) {
    std::error_code error;
    // With the error code, a path that cannot be examined counts as absent instead of throwing.
    return std::filesystem::exists(file, error) && load(file);
}

void DomePictures::loadOptional() {
    fNoteLoaded = fNote.loadIfPresent(kNoServerNote.file);
    fNote.sprite.setPosition(static_cast<float>(kNoServerNote.x), static_cast<float>(kNoServerNote.y));
    // A layout's numbers were painted with its plan; the file holds the built-in dome's.
    if (!fPlacement.layout()) {
        fLabels.loadIfPresent(kSpeakerLabelsPicture);
    }
    fOverRingLoaded = fOverRing.loadIfPresent(kOverRingPicture.file);
}

void DomePictures::fit(sf::IntRect sceneArea) {
    fBackground.fit(sceneArea);
    // At the scene's own size the pictures are not scaled and stay sharp without smoothing; at
    // another size they need filtering.
    const bool smooth = sceneArea.width != kWindowWidth || sceneArea.height != kWindowHeight;
    fLabels.setSmooth(smooth);
    for (Picture* picture : {&fNote, &fOverRing}) {
        picture->texture.setSmooth(smooth);
    }
    for (Picture& picture : fBands) {
        picture.texture.setSmooth(smooth);
    }
    for (Picture& picture : fRings) {
        picture.texture.setSmooth(smooth);
    }
}

void DomePictures::draw(sf::RenderTarget& target, const DomeScene& scene) {
    fBackground.draw(target);
    if (!scene.running) {
        // Without running audio the meter was never initialised and its zones claim 0 dB: show
        // no marks rather than a full-scale display of nothing. With no marks the background's
        // own numbers read, and need no overlay.
        if (fNoteLoaded) {
            target.draw(fNote.sprite);
        }
        return;
    }
    QuadBatch batch(target);
    auto drawAt = [&batch](const Picture& picture, const BandPicture& place, MeterPosition at) {
        // The picture's corner lies this far left of and above the speaker: offset 20 at (300,
        // 200) gives (280, 180).
        const float d = static_cast<float>(place.offset);
        batch.add(picture.texture, {at.x - d, at.y - d});
    };
    for (std::size_t n = 0; n < MeterPlacement::kInputs; ++n) {
        if (!fPlacement[n]) {
            continue;
        }
        const MeterPosition at = fPlacement[n]->at;
        // Rings start at band 2: a held 5 takes picture 3, while 0 and 1 draw none. Likewise band
        // 0 draws nothing below, and band 1 takes picture 0.
        if (const int ring = scene.held[n]; fRingsLoaded && ring >= 2) {
            drawAt(fRings[ring - 2], kHoldRingPictures[ring - 2], at);
        }
        if (const int band = scene.bands[n]) {
            drawAt(fBands[band - 1], kBandPictures[band - 1], at);
        }
    }
    // A second pass, so that over rings are added after the marks of every speaker, neighbours
    // included.
    for (std::size_t n = 0; fOverRingLoaded && n < MeterPlacement::kInputs; ++n) {
        if (scene.over[n] && fPlacement[n]) {
            drawAt(fOverRing, kOverRingPicture, fPlacement[n]->at);
        }
    }
    // The batched marks must be out before the labels, which go on top of them.
    batch.flush();
    fLabels.draw(target);
}
