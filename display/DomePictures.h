// The window's pictures, loaded from ./images/, and how one scene is drawn with them.
#pragma once

#include "display/BackgroundPicture.h"
#include "display/SparseOverlay.h"
#include "dome/MeterPlacement.h"
#include "reading/DomeScene.h"

#include <SFML/Graphics.hpp>

#include <array>
#include <memory>

class DomePictures {
public:
    // Marks go where `placement` says; it must outlive the pictures.
    explicit DomePictures(const MeterPlacement& placement) : fPlacement(placement) {}

    // The background (for a speaker layout its plan, painted now, and the overlay of its speakers'
    // numbers) and the seven band marks, in that order; false at the first that fails. Loaded after the
    // window is made, whose GL context the background's upload uses.
    bool loadRequired();
    // The hold rings, which only a hold asks for; false at the first that fails.
    bool loadHoldRings();
    // The no-server note, the speakers' numbers and the over ring; without its file the window
    // simply goes without each.
    void loadOptional();

    // The part of the window the scene is drawn in, in window pixels: pictures drawn larger or
    // smaller than their own pixels are smoothed.
    void fit(sf::IntRect sceneArea);
    // Makes the background of a scene drawn larger or smaller a copy at the window's pixels again,
    // which a fit leaves to be done once the size holds; whether it changed what is drawn.
    bool sharpen() { return fBackground.sharpen(); }
    // Whether a frame drawn clipped to part of the window has the same pixels there as the whole.
    bool drawableInPart() const { return fBackground.unscaled(); }

    // One whole frame: background, then each meter's hold ring and mark in channel order, so later
    // channels are drawn over earlier ones where they overlap; over them the over rings, and on
    // top the speakers' numbers, which every mark would otherwise hide.
    void draw(sf::RenderTarget& target, const DomeScene& scene);

private:
    struct Picture {
        sf::Texture texture;
        sf::Sprite sprite;
        bool load(const char* file);
        // Looked for first: SFML would report a missing file on standard error, and this is no
        // failure.
        bool loadIfPresent(const char* file);
    };

    const MeterPlacement& fPlacement;
    BackgroundPicture fBackground;
    std::array<Picture, 7> fBands;
    std::array<Picture, 6> fRings;
    bool fRingsLoaded = false;
    Picture fNote;
    bool fNoteLoaded = false;
    SparseOverlay fLabels;
    Picture fOverRing;
    bool fOverRingLoaded = false;
};
