// The visitor that decodes the sound files named by a processor's sound controls into their zones.
#pragma once

#include "controls/GenericUI.h"
#include "sound/Soundfile.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

// Walked over a processor on the thread that builds its interface, before processing starts. It
// owns every resource it makes: the processor's sound zones are valid as long as it lives.
class SoundUI : public GenericUI {
public:
    // Names are looked for as given, then in sound_directory.
    explicit SoundUI(const std::string& sound_directory);
    ~SoundUI() override;

    SoundUI(const SoundUI&) = delete;
    SoundUI& operator=(const SoundUI&) = delete;

    // The folder beside the program where sound files would live; this system keeps none there.
    static std::string getBinaryPath(const std::string& path);

    // url is "{'name';'name';...}" or one bare name. Controls with the same url share one resource;
    // one that cannot be built gets defaultsound, and the next control with that url tries again.
    void addSoundfile(const char* label, const char* url, Soundfile** zone) override;

private:
    std::vector<std::string> fSoundDirectories;
    // Keyed by the url exactly as the processor declared it.
    std::map<std::string, std::unique_ptr<Soundfile>> fSoundfileMap;
};
