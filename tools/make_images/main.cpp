// Writes the display's pictures into a folder: make_images OUTPUT_DIR [--preview FILE]; or the plan
// of a speaker layout file: make_images --layout FILE OUTPUT.png
#include "dome/OverlayPictures.h"
#include "layout/LayoutFileReader.h"
#include "painting/BandMark.h"
#include "painting/BandStyles.h"
#include "painting/DomePlan.h"
#include "painting/HoldRing.h"
#include "painting/LayoutPlan.h"
#include "painting/NoServerNote.h"
#include "painting/OverRing.h"
#include "painting/Preview.h"

#include <cstring>
#include <exception>
#include <filesystem>
#include <iostream>
#include <vector>

namespace {

// Reports a failure itself, so callers only have to carry the result into the exit status.
bool save(const Canvas& canvas, bool dither, const std::filesystem::path& path) {
    if (!canvas.toImage(dither).saveToFile(path.string())) {
        std::cerr << "make_images: cannot write " << path << "\n";
        return false;
    }
    return true;
}

int drawLayout(const char* file, const char* output) {
    const LayoutReading reading = readLayoutFile(file);
    // A layout that is refused ends with 2, as wrong usage does; a picture that cannot be written
    // ends with 1.
    if (!reading.layout) {
        std::cerr << "make_images: " << reading.refusal << "\n";
        return 2;
    }
    return save(paintLayoutPlan(*reading.layout), true, output) ? 0 : 1;
}

int run(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--layout") == 0) {
        return drawLayout(argv[2], argv[3]);
    }
    // Four arguments are accepted only with --preview in this place; anything else but a lone
    // folder gets the usage text.
    const bool preview = argc == 4 && std::strcmp(argv[2], "--preview") == 0;
    if (argc != 2 && !preview) {
        std::cerr
            << "usage: make_images OUTPUT_DIR [--preview FILE] | make_images --layout FILE OUTPUT.png\n";
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    // Creates missing parents too and accepts a folder that is already there. A failure throws and
    // is reported in main.
    std::filesystem::create_directories(folder);

    const Canvas background = makeDomePlan();
    bool ok = save(background, true, folder / kBackgroundFile);
    // Kept in band order as they are made, since the preview is put together from them and the
    // background.
    std::vector<Canvas> marks;
    for (const BandStyle& band : kBandStyles) {
        marks.push_back(makeBandMark(band));
        // save stands to the left of && so that it runs even after an earlier failure. The other
        // way round, the first picture that could not be written would keep all later ones from
        // being tried.
        ok = save(marks.back(), false, folder / band.file) && ok;
    }
    // The styles start at index 0 with band 1, so ring 0 takes kBandStyles[1]. With seven styles
    // there can be at most six rings before the index runs out.
    for (std::size_t r = 0; r < kHoldRingPictures.size(); ++r) {
        // Ring r belongs to band r + 2: the floor band has none.
        const auto file = std::filesystem::path(kHoldRingPictures[r].file).filename();
        ok = save(makeHoldRing(kBandStyles[r + 1]), false, folder / file) && ok;
    }
    // Only the file name is used from the path the display knows the picture by, so it lands
    // directly in the chosen folder.
    ok = save(makeNoServerNote(), false, folder / std::filesystem::path(kNoServerNote.file).filename()) && ok;
    ok = save(makeSpeakerLabels(), false, folder / std::filesystem::path(kSpeakerLabelsPicture).filename()) &&
         ok;
    ok = save(makeOverRing(), false, folder / std::filesystem::path(kOverRingPicture.file).filename()) && ok;
    if (preview) {
        // The preview goes to the path as given, not into the output folder.
        ok = save(makePreview(background, marks), false, argv[3]) && ok;
    }
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    // Errors from the file system and from painting, such as a character without a glyph, end here
    // as a message and status 1.
    try {
        return run(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "make_images: " << e.what() << "\n";
        return 1;
    }
}
