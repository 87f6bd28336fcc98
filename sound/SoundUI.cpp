#include "sound/SoundUI.h"

#include "sound/DefaultSound.h"
#include "json/ReadingPrimitives.h"

#include <iostream>

SoundUI::SoundUI(const std::string& sound_directory) : fSoundDirectories{sound_directory} {}

SoundUI::~SoundUI() = default;

std::string SoundUI::getBinaryPath(const std::string& /*path*/) {
    return {};
}

void SoundUI::addSoundfile(const char* /*label*/, const char* url, Soundfile** zone) {
    std::vector<std::string> names;
    const char* position = url;
    if (!parseMenuList2(position, names, true)) {
        names = {url};
    }

    if (const auto found = fSoundfileMap.find(url); found != fSoundfileMap.end()) {
        *zone = found->second.get();
        return;
    }

    // Only the names the resource has parts for are opened: a list of thousands of missing names
    // would otherwise take seconds and write a line for each.
    if (names.size() > static_cast<std::size_t>(kSoundfileParts)) {
        reportUnusedSoundfiles(names.size());
        names.resize(kSoundfileParts);
    }
    std::unique_ptr<Soundfile> soundfile(
        reader.createSoundfile(reader.checkFiles(fSoundDirectories, names), kSoundfileMaxChannels));
    if (!soundfile) {
        std::cerr << "addSoundfile : soundfile for " << url << " cannot be created !\n";
        *zone = defaultsound;
        return;
    }
    *zone = soundfile.get();
    fSoundfileMap.emplace(url, std::move(soundfile));
}
