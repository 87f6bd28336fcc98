#include "app/DomePictures.h"

#include "app/LevelBands.h"
#include "app/MeterLayout.h"

#include <filesystem>

namespace {

// Whether drawing the picture at (0, 0) sets every window pixel to an opaque colour, so that
// neither a clear beneath it nor blending changes the result.
bool coversWindowOpaquely(const sf::Image& image) {
    const sf::Vector2u size = image.getSize();
    if (size.x < static_cast<unsigned>(kWindowWidth) || size.y < static_cast<unsigned>(kWindowHeight)) {
        return false;
    }
    for (unsigned y = 0; y < static_cast<unsigned>(kWindowHeight); ++y) {
        for (unsigned x = 0; x < static_cast<unsigned>(kWindowWidth); ++x) {
            if (image.getPixel(x, y).a != 255) {
                return false;
            }
        }
    }
    return true;
}

} // namespace

bool DomePictures::Picture::load(const char* file) {
    if (!texture.loadFromFile(file)) {
        return false;
    }
    sprite.setTexture(texture, true);
    return true;
}

bool DomePictures::loadRequired() {
    sf::Image background;
    if (!background.loadFromFile(kBackgroundPicture) || !fBackground.texture.loadFromImage(background)) {
        return false;
    }
    fBackground.sprite.setTexture(fBackground.texture, true);
    fBackgroundCoversWindow = coversWindowOpaquely(background);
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
    fRingsLoaded = true;
    return true;
}

void DomePictures::loadOptionalNote() {
    // Looked for first: SFML would report a missing file on standard error, and this is no failure.
    std::error_code error;
    fNoteLoaded = std::filesystem::exists(kNoServerNote.file, error) && fNote.load(kNoServerNote.file);
    fNote.sprite.setPosition(static_cast<float>(kNoServerNote.x), static_cast<float>(kNoServerNote.y));
}

void DomePictures::draw(sf::RenderTarget& target, const DomeScene& scene) {
    if (fBackgroundCoversWindow) {
        // Copied rather than blended over a clear: the same pixels with less of a software
        // renderer's work.
        target.draw(fBackground.sprite, sf::RenderStates(sf::BlendNone));
    } else {
        target.clear(sf::Color(0, 0, 0, 255));
        target.draw(fBackground.sprite);
    }
    if (!scene.running) {
        // Without running audio the meter was never initialised and its zones claim 0 dB: show
        // no marks rather than a full-scale display of nothing.
        if (fNoteLoaded) {
            target.draw(fNote.sprite);
        }
        return;
    }
    auto drawAt = [&target](Picture& picture, const BandPicture& place, std::size_t n) {
        const float d = static_cast<float>(place.offset);
        picture.sprite.setPosition(kMeterLayout[n].x - d, kMeterLayout[n].y - d);
        target.draw(picture.sprite);
    };
    for (std::size_t n = 0; n < kMeterLayout.size(); ++n) {
        if (const int ring = scene.held[n]; fRingsLoaded && ring >= 2) {
            drawAt(fRings[ring - 2], kHoldRingPictures[ring - 2], n);
        }
        if (const int band = scene.bands[n]) {
            drawAt(fBands[band - 1], kBandPictures[band - 1], n);
        }
    }
}
